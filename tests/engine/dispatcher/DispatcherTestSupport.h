#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/MorvaDeviceLogger.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/dispatcher/DispatcherThreadListener.h"
#include "sources/interface/SourceDevice.h"
#include "sources/interface/SourceDeviceLogger.h"
#include "tests/support/FakeClock.h"

namespace testsupport {

double counterSeconds();

// Collects the lines of a message sink.
class LineSink {
public:
    std::vector<std::wstring> lines() const;
    bool contains(const std::wstring& line) const;
    int count(const std::wstring& line) const;

protected:
    void endLine();
    std::wostringstream current;

private:
    mutable std::mutex mutex;
    std::vector<std::wstring> collected;
};

class SeatSink : public Morva::MorvaDeviceLogger, public LineSink {
public:
    void flush() override { endLine(); }
    void clear() override {}
    std::wostream& stream() override { return current; }
};

class SourceSink : public Source::SourceDeviceLogger, public LineSink {
public:
    void endSourceLogLine() override { endLine(); }
    void clearSourceLog() override {}
    std::wostream& getSourceLogStream() override { return current; }
    void displayForces(const core::matrix::GPVector3& trajectory, const core::matrix::GPVector3& handling,
                       const core::matrix::GPVector3& attitude, const core::matrix::GPVector3& fx,
                       const float* channelForces) override;

    // The trajectory group force of every displayForces call.
    std::vector<core::matrix::GPVector3> displayedTrajectory() const;
    int displayCount() const;

private:
    mutable std::mutex displayMutex;
    std::vector<core::matrix::GPVector3> trajectories;
};

class EndListener : public Dispatcher::DispatcherThreadListener {
public:
    void threadEnded(bool wasAborted) override;
    // Waits for threadEnded; false after the time-out.
    bool waitForEnd(DWORD milliseconds) const;

    std::atomic<int> endCount{0};
    std::atomic<bool> aborted{false};
    std::atomic<DWORD> lingerMilliseconds{0};
    std::atomic<bool> returned{false};
};

// A source whose every getOutput is decided by a script, called on the dispatcher thread
// with the 0-based number of the call.
class ScriptedSource : public Source::SourceDevice {
public:
    using Script = std::function<bool(ScriptedSource& source, int call, Source::SourceOutput& output)>;

    ScriptedSource(Source::SourceDeviceLogger* logger, Script script);

    bool init(const Source::Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    bool getOutput(Source::SourceOutput& output) override;

    Script script;
    Dispatcher::DispatcherThread* dispatcher = nullptr;
    // With a fake clock, each call moves it on by one tick and a little (the dispatcher
    // runs a tick when more than 10 ms have gathered), so every tick sees a time of its own.
    FakeClock* clock = nullptr;
    std::atomic<int> callsSinceConnect{0};
    bool initResult = true;
    bool connectResult = true;
    std::atomic<bool> connected{false};
    std::atomic<int> calls{0};
    std::atomic<int> connects{0};
    std::atomic<int> disconnects{0};
    // Per getOutput call: its time and the ramp the dispatcher had before the tick.
    std::vector<double> callTimes;
    std::vector<float> rampBefore;
    std::vector<double> connectTimes;
};

// A dispatcher run against the emulated seat (or the virtual seat) with a scripted source.
struct DispatcherRun {
    DispatcherRun(const Source::Profile::SourceProfile_1& sourceProfile,
                  const Morva::Profile::MorvaProfile_2& seatProfile, bool virtualSeat, ScriptedSource::Script script);
    ~DispatcherRun();

    // Runs on a fake clock that moves one tick per call of the source, so that holds and
    // ramps count ticks, whatever the machine's load. Call before start.
    void useFakeClock();
    void start();
    // Waits for the run to end by itself; false (after stopping it) when it does not.
    bool finish(DWORD milliseconds = 30000);

    SeatSink seatSink;
    SourceSink sourceSink;
    EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher;
    ScriptedSource* source = nullptr;
    ScriptedSource::Script script;
    bool sourceInitResult = true;
    bool giveNoSource = false;

private:
    std::unique_ptr<FakeClock> clock;
    // Moves the fake clock on until the first call after each connect.
    std::thread kicker;
    std::atomic<bool> kicking{false};
};

// Waits until condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, DWORD milliseconds);

}  // namespace testsupport
