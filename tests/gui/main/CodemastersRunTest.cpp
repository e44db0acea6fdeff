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

// "Dirt 2-4 Grid 2-AS-2019": the legacy Codemasters packet, on a shipped profile that
// enables all four force groups.
constexpr int dirtSource = 8;

// A legacy Codemasters datagram: 38 little-endian floats. The car is level, its lateral
// axis along world x and its longitudinal axis along world -z; its engine turns at 3000 rpm.
struct Datagram {
    float values[38] = {};
    Datagram(float time, float velocityX, float velocityZ) {
        values[0] = time;
        values[7] = 30.0f;  // speed
        values[8] = velocityX;
        values[10] = velocityZ;
        values[11] = 1.0f;   // L = (1, 0, 0)
        values[16] = -1.0f;  // F = (0, 0, -1)
        values[37] = 300.0f;  // engine speed / 10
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

bool effectsShown(HWND forces) {
    for (int id : {IDC_FORCES_EFFECTS_LEFT, IDC_FORCES_EFFECTS_RIGHT, IDC_FORCES_EFFECTS_FRONT, IDC_FORCES_EFFECTS_BACK,
                   IDC_FORCES_EFFECTS_UP, IDC_FORCES_EFFECTS_DOWN}) {
        if (cell(forces, id) > 0) {
            return true;
        }
    }
    return false;
}

TEST(CodemastersRun, DatagramsMoveTheForcesWindow) {
    Program program({false, true, false, [] { maintest::rememberSource(dirtSource); }});
    const auto& profile = program.dialog().getSourceProfile();
    ASSERT_EQ(dirtSource, profile.simid);
    ASSERT_TRUE(profile.groups[0].enabled && profile.groups[1].enabled && profile.groups[2].enabled && profile.enabled_4);
    GUI::DisplayForcesDialog* window = program.showForces();
    ASSERT_NE(nullptr, window);
    const HWND forces = window->GetHwnd();
    ASSERT_TRUE(program.startRun());

    testsupport::UdpTestSender sender;
    const std::uint16_t port = program.dialog().getSourceProfile().port;
    float time = 1.0f;
    // Accelerating toward the car's right (world +x): the force on the driver is to the left.
    // The run's first ticks follow its connecting pass: the datagrams go on until they show.
    EXPECT_TRUE(drive(sender, port, time, 6.0f, 0.0f, [&] { return cell(forces, IDC_FORCES_TRAJECTORY_LEFT) > 0; }))
        << "trajectory Left";
    EXPECT_EQ(0, cell(forces, IDC_FORCES_TRAJECTORY_RIGHT)) << "trajectory Right";
    // The engine's vibration reaches the effects group in the same run.
    EXPECT_TRUE(effectsShown(forces));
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
