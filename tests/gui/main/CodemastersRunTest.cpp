#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "gui/main/DisplayForcesDialog.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/main/ProgramFixture.h"
#include "tests/sources/udp/UdpTestSender.h"
#include "tests/support/FramePacer.h"

namespace {

using maintest::Program;

constexpr int f1Source = 9;  // "F1 2010-19", the legacy Codemasters packet

// A legacy Codemasters datagram: 38 little-endian floats. The car is level, its lateral
// axis along world x and its longitudinal axis along world -z.
struct Datagram {
    float values[38] = {};
    Datagram(float time, float velocityX, float velocityZ) {
        values[0] = time;
        values[7] = 30.0f;  // speed
        values[8] = velocityX;
        values[10] = velocityZ;
        values[11] = 1.0f;   // L = (1, 0, 0)
        values[16] = -1.0f;  // F = (0, 0, -1)
    }
};

int cell(HWND forces, int id) {
    return _wtoi(guitest::windowText(GetDlgItem(forces, id)).c_str());
}

// Sends a car whose velocity grows along one world axis, 100 datagrams a second, until
// shown() holds (at most 6 s); then 1 s more, so that the extremes settle. Returns shown().
bool drive(testsupport::UdpTestSender& sender, std::uint16_t port, float& time, float accelerationX,
           float accelerationZ, const std::function<bool()>& shown) {
    float vx = 0.0f;
    float vz = -20.0f;
    int after = -1;
    testsupport::FramePacer frames(std::chrono::milliseconds(10));  // the game's frame rate
    for (int i = 0; i < 600 && after != 0; ++i) {
        time += 0.01f;
        vx += accelerationX * 0.01f;
        vz += accelerationZ * 0.01f;
        const Datagram datagram(time, vx, vz);
        sender.send("127.0.0.1", port, reinterpret_cast<const std::uint8_t*>(datagram.values), sizeof(datagram.values));
        guitest::pumpUntil([&] { return frames.isDue(); });
        frames.advance();
        if (after < 0 && shown()) {
            after = 100;
        }
        if (after > 0) {
            --after;
        }
    }
    return shown();
}

TEST(CodemastersRun, DatagramsMoveTheForcesWindow) {
    Program program({false, true, false, [] { maintest::rememberSource(f1Source); }});
    ASSERT_EQ(f1Source, program.dialog().getSourceProfile().simid);
    program.command(ID_VIEW_FORCES);
    GUI::DisplayForcesDialog* window = program.dialog().getForcesWindow();
    ASSERT_NE(nullptr, window);
    const HWND forces = window->GetHwnd();
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitRunning());

    testsupport::UdpTestSender sender;
    const std::uint16_t port = program.dialog().getSourceProfile().port;
    float time = 1.0f;
    // Accelerating toward the car's right (world +x): the force on the driver is to the left.
    // The run's first ticks follow its connecting pass: the datagrams go on until they show.
    EXPECT_TRUE(drive(sender, port, time, 6.0f, 0.0f, [&] { return cell(forces, IDC_FORCES_TRAJECTORY_LEFT) > 0; }))
        << "trajectory Left";
    EXPECT_EQ(0, cell(forces, IDC_FORCES_TRAJECTORY_RIGHT)) << "trajectory Right";
    EXPECT_LT(window->getBar(0).getValue(), 0.0f);

    guitest::clickButton(forces, IDC_FORCES_CLEAR);  // Clear
    for (int id : GUI::DisplayForcesDialog::cellIds) {
        EXPECT_EQ(L"0", guitest::windowText(GetDlgItem(forces, id))) << id;
    }
    // Braking (the speed along the car's forward axis, world -z, falls): pushed to the front.
    EXPECT_TRUE(drive(sender, port, time, 0.0f, 6.0f, [&] { return cell(forces, IDC_FORCES_TRAJECTORY_FRONT) > 0; }))
        << "trajectory Front";
    EXPECT_EQ(0, cell(forces, IDC_FORCES_TRAJECTORY_BACK)) << "trajectory Back";

    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitStopped());
}

}  // namespace
