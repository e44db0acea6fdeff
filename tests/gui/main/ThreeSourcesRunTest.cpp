// The whole program on the virtual seat, fed by one source of each kind in turn: UDP
// datagrams, a plug-in's shared-memory record, and a game's memory, which the program reads
// directly (ReadProcessMemory) from a fake game of its own width, as Richard Burns Rally is
// read (in the 32-bit build a 32-bit game, as the real one is). Each source drives a vehicle
// that weaves from side to side with the forces window open, for 30 s and on until the window
// shows the weave or a deadline passes. The window must show both sides of the weave in every
// motion group the run's profile enables and in the final forces, vibration in an enabled
// effects group, and nothing in a disabled group. The Euro Truck run is on a user copy of its
// shipped profile with Attitude, which the truck's lean drives, switched off, so that a
// group's switch is seen to hold. Each run leaves a picture of its forces window among the
// screenshots.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/records/EuroTruckTelemetry.h"
#include "core/records/Publications.h"
#include "engine/profile/SourceProfile_1.h"
#include "gui/main/DisplayForcesDialog.h"
#include "gui/profiles/ProfileFolders.h"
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
// A loaded machine may connect the source late: the weave goes on until the window shows
// what it should, up to this long in all.
constexpr double deadlineSeconds = 90.0;
// A side the weave reaches shows well above this (about 7 % and more in the handling box);
// a side it never reaches shows 0, or 1 from a filter's overshoot.
constexpr int shownPercent = 3;

// The weave every leg drives: the yaw rate and the roll swing together, as sin(omega t), so
// that the vehicle turns and leans to either side in turn, once every 2.5 s.
struct Weave {
    static constexpr double omega = 2.5;    // rad/s
    static constexpr double yawRate = 0.5;  // rad/s at the peak
    static constexpr double lean = 0.2;     // rad at the peak

    static float rate(double t) { return static_cast<float>(yawRate * std::sin(omega * t)); }
    static float rateChange(double t) { return static_cast<float>(yawRate * omega * std::cos(omega * t)); }
    static float heading(double t) { return static_cast<float>(yawRate / omega * (1.0 - std::cos(omega * t))); }
    static float roll(double t) { return static_cast<float>(lean * std::sin(omega * t)); }
    static float rollRate(double t) { return static_cast<float>(lean * omega * std::cos(omega * t)); }
    static float rollChange(double t) { return static_cast<float>(-lean * omega * omega * std::sin(omega * t)); }
};

int cell(HWND forces, int index) {
    return _wtoi(guitest::windowText(GetDlgItem(forces, GUI::DisplayForcesDialog::cellIds[index])).c_str());
}

// What the forces window lacks, given the run's profile, one line per fault; empty when it
// shows everything the weave should make.
std::vector<std::string> missing(HWND forces, const Source::Profile::SourceProfile_1& profile) {
    using Data = GUI::DisplayForcesDialogData;
    const char* const groupNames[Data::groupCount] = {"Trajectory", "Handling", "Attitude", "Effects"};
    // Cells per group box: Left, Right, Front, Back, Up, Down.
    constexpr int left = 0;
    constexpr int right = 1;
    std::vector<std::string> faults;
    const auto bothSides = [&](const std::string& box, int first) {
        const int l = cell(forces, first + left);
        const int r = cell(forces, first + right);
        if (l < shownPercent || r < shownPercent) {
            faults.push_back(box + ": Left " + std::to_string(l) + ", Right " + std::to_string(r));
        }
    };
    for (int g = 0; g < Data::groupCount; ++g) {
        const int first = g * Data::cellsPerGroup;
        int largest = 0;
        for (int k = 0; k < Data::cellsPerGroup; ++k) {
            largest = std::max(largest, cell(forces, first + k));
        }
        // The effects group moves by the telemetry's effects.
        const bool enabled =
            g < Data::effectsGroup ? profile.groups[g].enabled : profile.enabled_4 && profile.enabled_4_1;
        if (!enabled && largest != 0) {
            faults.push_back(std::string(groupNames[g]) + " is off but shows " + std::to_string(largest));
        } else if (enabled && g == Data::effectsGroup && largest == 0) {
            faults.push_back("Effects shows nothing");
        } else if (enabled && g != Data::effectsGroup) {
            bothSides(groupNames[g], first);
        }
    }
    bothSides("Final", Data::groupCount * Data::cellsPerGroup);
    return faults;
}

// A copy of a shipped source profile with one motion group switched off, saved as a user
// profile for as long as the object lives (a copy left by a killed run is written over).
class UserProfileWithoutGroup {
public:
    UserProfileWithoutGroup(const std::wstring& shipped, int group, const std::wstring& copyName)
        : name(copyName), path(GUI::getSourceProfilePath(copyName, false)) {
        // A group the shipped profile leaves off would show nothing whatever its switch does.
        saved = GUI::createUserProfileFolders() &&
                Source::Profile::readSourceProfileFromFile(GUI::getSourceProfilePath(shipped, true), profile) &&
                profile.groups[group].enabled;
        profile.groups[group].enabled = false;
        saved = saved && Source::Profile::writeSourceProfileToFile(path, profile);
    }
    ~UserProfileWithoutGroup() { DeleteFileW(path.c_str()); }
    UserProfileWithoutGroup(const UserProfileWithoutGroup&) = delete;
    UserProfileWithoutGroup& operator=(const UserProfileWithoutGroup&) = delete;

    bool isSaved() const { return saved; }

    const std::wstring name;
    Source::Profile::SourceProfile_1 profile;

private:
    const std::wstring path;
    bool saved = false;
};

bool lostItsSource(const std::vector<std::wstring>& lines) {
    for (const std::wstring& line : lines) {
        if (line.find(L" lost") != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

// One run on the source's shipped profile, or on the user profile when one is given, which
// the program must have selected: Start, then a step of the telemetry every 10 ms (given the
// seconds since Start and the profile's port) while the windows' messages are served, for
// runSeconds and on until the forces window shows the weave (at most deadlineSeconds); then a
// picture of the forces window and Stop. The run must not have lost its source; the window
// must show the weave, and its trajectory and first-channel bars must have swung to both
// sides.
void runWeave(int source, const std::wstring& picture, const std::function<bool(double, std::uint16_t)>& step,
              const UserProfileWithoutGroup* userProfile = nullptr) {
    Program program({false, true, false, [&] {
                         maintest::rememberSource(static_cast<DWORD>(source));
                         if (userProfile != nullptr) {
                             maintest::rememberUserSourceProfile(static_cast<DWORD>(source), userProfile->name);
                         }
                     }});
    const Source::Profile::SourceProfile_1& profile = program.dialog().getSourceProfile();
    ASSERT_EQ(source, profile.simid);
    if (userProfile != nullptr) {
        ASSERT_TRUE(profile == userProfile->profile)
            << "the selected profile is " << guitest::windowText(program.control(GUI::MainDialog::sourceProfileList));
    }
    const std::uint16_t port = profile.port;
    GUI::DisplayForcesDialog* window = program.showForces();
    ASSERT_NE(nullptr, window);
    const HWND forces = window->GetHwnd();
    ASSERT_TRUE(program.startRun());

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    testsupport::FramePacer frames(std::chrono::milliseconds(10));
    constexpr int trajectoryX = 0;
    constexpr int firstChannel = 12;
    float lowest[2] = {};
    float highest[2] = {};
    for (double t = elapsed(); t < deadlineSeconds && (t < runSeconds || !missing(forces, profile).empty());
         t = elapsed()) {
        ASSERT_TRUE(step(t, port)) << "at " << t << " s";
        guitest::pumpUntil([&] { return frames.isDue(); });
        frames.advance();
        for (int i : {0, 1}) {
            const float value = window->getBar(i == 0 ? trajectoryX : firstChannel).getValue();
            lowest[i] = std::min(lowest[i], value);
            highest[i] = std::max(highest[i], value);
        }
    }
    guitest::GdiPlusSession gdiplus;
    SetForegroundWindow(forces);
    EXPECT_TRUE(guitest::settle());
    RedrawWindow(forces, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(guitest::saveWindowPng(forces, guitest::screenshotFolder() + picture));

    for (const std::string& fault : missing(forces, profile)) {
        ADD_FAILURE() << fault;
    }
    for (int i : {0, 1}) {
        EXPECT_LT(lowest[i], -0.03f) << (i == 0 ? "trajectory x bar" : "first-channel bar");
        EXPECT_GT(highest[i], 0.03f) << (i == 0 ? "trajectory x bar" : "first-channel bar");
    }
    EXPECT_FALSE(lostItsSource(program.sourceLines()));
    EXPECT_EQ(L"Stop", program.startButtonText());
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitStopped());
}

// A legacy Codemasters datagram of the weaving car at 30 m/s, its engine near its limit.
// World y is up; the car starts heading along -z, its lateral axis along x.
std::vector<std::uint8_t> weavingDatagram(double t) {
    const float psi = Weave::heading(t);
    const float phi = Weave::roll(t);
    const float forward[3] = {-std::sin(psi), 0.0f, -std::cos(psi)};
    float values[38] = {};
    values[0] = static_cast<float>(t);
    values[7] = 30.0f;
    for (int i = 0; i < 3; ++i) {
        values[8 + i] = 30.0f * forward[i];  // velocity
        values[14 + i] = forward[i];
    }
    // The lateral axis (cos psi, 0, -sin psi), leaning by phi about the forward axis.
    values[11] = std::cos(phi) * std::cos(psi);
    values[12] = std::sin(phi);
    values[13] = -std::cos(phi) * std::sin(psi);
    values[37] = 480.0f;  // 4800 rpm
    std::vector<std::uint8_t> bytes(sizeof values);
    std::memcpy(bytes.data(), values, sizeof values);
    return bytes;
}

// The SCS plug-in's record of the weaving truck at 20 m/s, its engine near its limit. Game
// axes: x right, y up, z back; angles in turns.
std::vector<unsigned char> weavingTruck(double t, std::int32_t counter) {
    constexpr float turn = 1.0f / 6.2831853f;
    EuroTruckTelemetry record{};
    record.counter = counter;
    record.dt = 0.01f;
    record.linearVelocity = {0.0f, 0.0f, -20.0f};
    record.angularVelocity = {0.0f, Weave::rate(t) * turn, Weave::rollRate(t) * turn};
    record.angularAcceleration = {0.0f, Weave::rateChange(t) * turn, Weave::rollChange(t) * turn};
    record.placementOrientation = {0.0f, 0.0f, Weave::roll(t) * turn};
    record.rpmLimit = 2500.0f;
    record.rpm = 2450.0f;
    std::vector<unsigned char> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

}  // namespace

TEST(ThreeSourcesRun, EachKindOfSourceShowsTheWeaveInTheForcesWindow) {
    {
        SCOPED_TRACE("UDP: Dirt 2-4 Grid 2-AS-2019");
        testsupport::UdpTestSender sender;
        runWeave(8, L"three-sources-udp.png",
                 [&](double t, std::uint16_t port) { return sender.send("127.0.0.1", port, weavingDatagram(t)); });
    }
    {
        SCOPED_TRACE("shared memory: Euro Truck Simulator");
        testsupport::SharedMemoryGame publisher;
        ASSERT_TRUE(publisher.started());
        const Plugin::Publication& publication = Plugin::Publications::EuroTruck;
        ASSERT_EQ(publisher.map(publication.mappingName, sizeof(EuroTruckTelemetry)), "ok");
        ASSERT_EQ(publisher.mutex(publication.mutexName, true), "ok");
        const UserProfileWithoutGroup noAttitude(L"Euro Truck Simulator", GUI::DisplayForcesDialogData::attitudeGroup,
                                                 L"Euro Truck Simulator without Attitude");
        ASSERT_TRUE(noAttitude.isSaved()) << "the shipped profile with Attitude on, copied with it off";
        std::int32_t counter = 0;
        runWeave(
            18, L"three-sources-shared-memory.png",
            [&](double t, std::uint16_t) {
                return publisher.write(publication.mappingName, 0, weavingTruck(t, ++counter)) == "ok";
            },
            &noAttitude);
    }
    {
        SCOPED_TRACE("process memory: Richard Burns Rally");
        // The game outlives the longest run.
        testsupport::FakeMemoryGameProcess game(L"RichardBurnsRally_SSE.exe", testsupport::FakeGameVersions::Supported,
                                                testsupport::FakeGameWidth::Native,
                                                static_cast<int>(deadlineSeconds) + 60);
        ASSERT_TRUE(game.ready());
        const std::uint32_t carObject = testsupport::TurningCar::place(game);
        ASSERT_NE(carObject, 0u);
        testsupport::TurningCar car(game, carObject);
        double last = 0.0;
        runWeave(4, L"three-sources-process-memory.png", [&](double t, std::uint16_t) {
            const bool driven = car.drive(t - last, Weave::rate(t), Weave::roll(t));
            last = t;
            return driven;
        });
    }
}
