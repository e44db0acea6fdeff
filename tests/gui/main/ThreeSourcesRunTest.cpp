// The whole program on the virtual seat, fed for 30 s each by one source of each kind: UDP
// datagrams, a plug-in's shared-memory record, and a game's own memory (in the 32-bit build a
// 64-bit game, read through MorvaExplorer64), with the forces window open. Long: ctest does
// not run it (cmake/three-sources-run.sh does); it leaves a picture of each run's forces
// window among the screenshots.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/records/AeroflyTelemetry.h"
#include "core/records/Publications.h"
#include "gui/main/DisplayForcesDialog.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/Screenshot.h"
#include "tests/gui/main/ProgramFixture.h"
#include "tests/helpers/explorer64/FakeMemoryGameProcess.h"
#include "tests/sources/memorygames/TurningCar.h"
#include "tests/sources/udp/UdpTestSender.h"
#include "tests/support/FramePacer.h"
#include "tests/support/SharedMemoryGame.h"

namespace {

using maintest::Program;

constexpr double runSeconds = 30.0;

int cell(HWND forces, int id) {
    return _wtoi(guitest::windowText(GetDlgItem(forces, id)).c_str());
}

int largestTrajectoryCell(HWND forces) {
    int largest = 0;
    for (int id : {IDC_FORCES_TRAJECTORY_LEFT, IDC_FORCES_TRAJECTORY_RIGHT, IDC_FORCES_TRAJECTORY_FRONT,
                   IDC_FORCES_TRAJECTORY_BACK, IDC_FORCES_TRAJECTORY_UP, IDC_FORCES_TRAJECTORY_DOWN}) {
        largest = std::max(largest, cell(forces, id));
    }
    return largest;
}

bool lostItsSource(const std::vector<std::wstring>& lines) {
    for (const std::wstring& line : lines) {
        if (line.find(L" lost") != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

// One run on the source's shipped profile: Start, then a step of the telemetry every 10 ms
// (given the seconds since Start and the profile's port) for runSeconds while the windows'
// messages are served, then a picture of the forces window and Stop. The run must not have
// lost its source, and the forces window must have shown the telemetry's forces.
void runFor30Seconds(int source, const std::wstring& picture, const std::function<bool(double, std::uint16_t)>& step) {
    Program program({false, true, false, [source] { maintest::rememberSource(static_cast<DWORD>(source)); }});
    ASSERT_EQ(source, program.dialog().getSourceProfile().simid);
    const std::uint16_t port = program.dialog().getSourceProfile().port;
    GUI::DisplayForcesDialog* window = program.showForces();
    ASSERT_NE(nullptr, window);
    const HWND forces = window->GetHwnd();
    ASSERT_TRUE(program.startRun());

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    testsupport::FramePacer frames(std::chrono::milliseconds(10));
    float largestBar = 0.0f;
    while (elapsed() < runSeconds) {
        ASSERT_TRUE(step(elapsed(), port)) << "at " << elapsed() << " s";
        guitest::pumpUntil([&] { return frames.isDue(); });
        frames.advance();
        largestBar = std::max(largestBar, std::fabs(window->getBar(0).getValue()));
    }
    guitest::GdiPlusSession gdiplus;
    SetForegroundWindow(forces);
    EXPECT_TRUE(guitest::settle());
    RedrawWindow(forces, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(guitest::saveWindowPng(forces, guitest::screenshotFolder() + picture));

    EXPECT_GT(largestTrajectoryCell(forces), 0);
    EXPECT_GT(largestBar, 0.0f);
    EXPECT_FALSE(lostItsSource(program.sourceLines()));
    EXPECT_EQ(L"Stop", program.startButtonText());
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitStopped());
}

// A legacy Codemasters datagram of a car that swings from side to side at 30 m/s.
std::vector<std::uint8_t> weavingDatagram(double t) {
    float values[38] = {};
    values[0] = static_cast<float>(t);
    values[7] = 30.0f;
    values[8] = 5.0f * static_cast<float>(std::sin(t));  // world x, the car's lateral axis
    values[10] = -30.0f;
    values[11] = 1.0f;   // L = (1, 0, 0)
    values[16] = -1.0f;  // F = (0, 0, -1)
    values[37] = 300.0f;
    std::vector<std::uint8_t> bytes(sizeof values);
    std::memcpy(bytes.data(), values, sizeof values);
    return bytes;
}

// An aircraft rolling from side to side, one update per step.
std::vector<unsigned char> rollingAircraft(double t, std::int32_t counter) {
    AeroflyTelemetry record{};
    record.dt = 0.01f;
    record.bank = 0.4f * static_cast<float>(std::sin(t));
    record.velocity = {3.0f * static_cast<float>(std::sin(t)), 0.0f, 60.0f};
    record.angularVelocity = {0.4f * static_cast<float>(std::cos(t)), 0.0f, 0.0f};
    record.engineLevel = 0.8f;
    std::strncpy(record.aircraftName, "c172", sizeof record.aircraftName);
    record.counter = counter;
    std::vector<unsigned char> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

}  // namespace

TEST(ThreeSourcesRun, ThirtySecondsOfEachKindOfSource) {
    {
        SCOPED_TRACE("UDP: Dirt 2-4 Grid 2-AS-2019");
        testsupport::UdpTestSender sender;
        runFor30Seconds(8, L"three-sources-udp.png", [&](double t, std::uint16_t port) {
            return sender.send("127.0.0.1", port, weavingDatagram(t));
        });
    }
    {
        SCOPED_TRACE("shared memory: Aerofly FS 2");
        testsupport::SharedMemoryGame publisher;
        ASSERT_TRUE(publisher.started());
        const Plugin::Publication& publication = Plugin::Publications::Aerofly;
        ASSERT_EQ(publisher.map(publication.mappingName, sizeof(AeroflyTelemetry)), "ok");
        ASSERT_EQ(publisher.mutex(publication.mutexName, true), "ok");
        std::int32_t counter = 0;
        runFor30Seconds(24, L"three-sources-shared-memory.png", [&](double t, std::uint16_t) {
            return publisher.write(publication.mappingName, 0, rollingAircraft(t, ++counter)) == "ok";
        });
    }
    {
        SCOPED_TRACE("process memory: Richard Burns Rally");
        testsupport::FakeMemoryGameProcess game(L"RichardBurnsRally_SSE.exe", testsupport::FakeGameVersions::Supported,
                                                testsupport::FakeGameWidth::SixtyFour);
        ASSERT_TRUE(game.ready());
        const std::uint32_t carObject = testsupport::TurningCar::place(game);
        ASSERT_NE(carObject, 0u);
        testsupport::TurningCar car(game, carObject);
        double last = 0.0;
        runFor30Seconds(4, L"three-sources-process-memory.png", [&](double t, std::uint16_t) {
            const bool driven = car.drive(t - last, 0.5f * static_cast<float>(std::sin(t / 2.0)));
            last = t;
            return driven;
        });
    }
}
