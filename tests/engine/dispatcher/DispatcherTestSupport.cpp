#include "tests/engine/dispatcher/DispatcherTestSupport.h"

#include <algorithm>

namespace testsupport {

double counterSeconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::vector<std::wstring> LineSink::lines() const {
    std::lock_guard<std::mutex> guard(mutex);
    return collected;
}

bool LineSink::contains(const std::wstring& line) const {
    return count(line) > 0;
}

int LineSink::count(const std::wstring& line) const {
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<int>(std::count(collected.begin(), collected.end(), line));
}

void LineSink::endLine() {
    std::lock_guard<std::mutex> guard(mutex);
    collected.push_back(current.str());
    current.str(L"");
}

void SourceSink::displayForces(const core::matrix::GPVector3& trajectory, const core::matrix::GPVector3&,
                               const core::matrix::GPVector3&, const core::matrix::GPVector3&, const float*) {
    std::lock_guard<std::mutex> guard(displayMutex);
    trajectories.push_back(trajectory);
}

std::vector<core::matrix::GPVector3> SourceSink::displayedTrajectory() const {
    std::lock_guard<std::mutex> guard(displayMutex);
    return trajectories;
}

int SourceSink::displayCount() const {
    std::lock_guard<std::mutex> guard(displayMutex);
    return static_cast<int>(trajectories.size());
}

void EndListener::threadEnded(bool wasAborted) {
    aborted = wasAborted;
    ++endCount;
    if (lingerMilliseconds != 0) {
        Sleep(lingerMilliseconds);
    }
    returned = true;
}

bool EndListener::waitForEnd(DWORD milliseconds) const {
    return waitFor([this]() { return endCount.load() > 0; }, milliseconds);
}

ScriptedSource::ScriptedSource(Source::SourceDeviceLogger* logger, Script aScript)
    : Source::SourceDevice(logger), script(std::move(aScript)) {}

bool ScriptedSource::init(const Source::Profile::SourceProfile_1&) {
    return initResult;
}

namespace {
// One tick of 10 ms and one count more, in microseconds.
constexpr std::int64_t fakeTickCounts = 10001;
}  // namespace

bool ScriptedSource::connect() {
    ++connects;
    callsSinceConnect = 0;
    connectTimes.push_back(counterSeconds());
    connected = connectResult;
    return connectResult;
}

void ScriptedSource::disconnect() {
    ++disconnects;
    connected = false;
}

bool ScriptedSource::getOutput(Source::SourceOutput& output) {
    const int call = calls++;
    callTimes.push_back(counterSeconds());
    rampBefore.push_back(dispatcher != nullptr ? dispatcher->getGainRamp() : -1.0f);
    const bool result = script(*this, call, output);
    ++callsSinceConnect;
    if (clock != nullptr) {
        clock->advanceCounts(fakeTickCounts);
    }
    return result;
}

DispatcherRun::DispatcherRun(const Source::Profile::SourceProfile_1& sourceProfile,
                             const Morva::Profile::MorvaProfile_2& seatProfile, bool virtualSeat,
                             ScriptedSource::Script aScript)
    : script(std::move(aScript)) {
    dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, virtualSeat));
    dispatcher->setSourceFactory([this](int, Source::SourceDeviceLogger* logger) {
        if (giveNoSource) {
            return core::util::SharedPointer<Source::SourceDevice>();
        }
        source = new ScriptedSource(logger, script);
        source->dispatcher = dispatcher.get();
        source->initResult = sourceInitResult;
        source->clock = clock.get();
        return core::util::SharedPointer<Source::SourceDevice>(source);
    });
}

DispatcherRun::~DispatcherRun() {
    dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>();
    kicking = false;
    if (kicker.joinable()) {
        kicker.join();
    }
}

void DispatcherRun::useFakeClock() {
    clock = std::make_unique<FakeClock>();
}

void DispatcherRun::start() {
    if (clock) {
        // The dispatcher restarts its time base after each reconnect pass: the first tick
        // of a pass needs the clock moved from outside, the source moves it from then on.
        kicking = true;
        kicker = std::thread([this] {
            while (kicking) {
                if (source != nullptr && source->connected && source->callsSinceConnect == 0) {
                    clock->advanceCounts(fakeTickCounts);
                }
                Sleep(20);  // poll for the next pass
            }
        });
    }
    dispatcher->start();
}

bool DispatcherRun::finish(DWORD milliseconds) {
    bool ended = listener.waitForEnd(milliseconds);
    if (!ended) {
        dispatcher->stop();
        listener.waitForEnd(10000);
    }
    dispatcher->join();
    kicking = false;
    if (kicker.joinable()) {
        kicker.join();
    }
    return ended;
}

bool waitFor(const std::function<bool()>& condition, DWORD milliseconds) {
    const double end = counterSeconds() + milliseconds / 1000.0;
    while (!condition()) {
        if (counterSeconds() > end) {
            return false;
        }
        Sleep(5);
    }
    return true;
}

}  // namespace testsupport
