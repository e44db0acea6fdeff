// Measures how long a datagram takes to reach the seat. A sender on 127.0.0.1 feeds the
// F1 2010-19 source (the legacy Codemasters packet) at 100 Hz for 20 s; every tenth datagram
// steps the car's lateral acceleration to the other side. The source, made by the factory,
// is watched on its way: the first tick whose output carries a step is the tick that read
// it, and the SET FORCE report that this tick wrote is the first that moved with the step.
// The latency of a step is the time from sending its datagram to the emulated seat's
// receiving that report. Prints the 50th and 99th percentiles and the maximum, with the
// run's report intervals. Not a test: the figures depend on the machine.
#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/dispatcher/DispatcherThread.h"
#include "sources/factory/SourceFactory.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/sources/codemasters/CodeMastersDatagrams.h"
#include "tests/sources/udp/UdpTestSender.h"

namespace {

constexpr std::uint16_t port = 20777;
constexpr double runSeconds = 20.0;
// The connecting pass (one second without ticks) and the gain ramp (two seconds) come first:
// steps are measured after them.
constexpr double warmUpSeconds = 3.0;
constexpr int datagramsPerStep = 10;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

}  // namespace

// The factory's source, with the time and the lateral trajectory of every read.
class WatchedSource : public Source::SourceDevice {
public:
    explicit WatchedSource(Source::SourceDeviceLogger* logger)
        : Source::SourceDevice(logger), inner(Source::createSourceDevice(Source::SourceId::F1, logger)) {}
    bool init(const Source::Profile::SourceProfile_1& profile) override { return inner->init(profile); }
    bool connect() override { return inner->connect(); }
    void disconnect() override { inner->disconnect(); }
    bool isConnected() const override { return inner->isConnected(); }
    bool getOutput(Source::SourceOutput& output) override {
        const bool ok = inner->getOutput(output);
        reads.push_back({steadySeconds(), output.valid ? output.trajectory.x : 0.0f});
        return ok;
    }
    struct Read {
        double at;
        float lateral;
    };
    std::vector<Read> reads;  // read after the run only

private:
    core::util::SharedPointer<Source::SourceDevice> inner;
};

int main() {
    timeBeginPeriod(1);
    testsupport::EmulatedSeat seat;
    seat.install();
    seat.setMode(2);

    Source::Profile::SourceProfile_1 sourceProfile;
    sourceProfile.setDefault();
    sourceProfile.simid = static_cast<int>(Source::SourceId::F1);
    sourceProfile.address[0] = 127;
    sourceProfile.address[1] = 0;
    sourceProfile.address[2] = 0;
    sourceProfile.address[3] = 1;
    sourceProfile.port = port;
    sourceProfile.groups[0].enabled = true;
    Morva::Profile::MorvaProfile_2 seatProfile;

    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    WatchedSource* watched = nullptr;
    dispatcher->setSourceFactory([&watched](int, Source::SourceDeviceLogger* logger) {
        watched = new WatchedSource(logger);
        return core::util::SharedPointer<Source::SourceDevice>(watched);
    });
    dispatcher->start();
    SetThreadPriority(dispatcher->getHandle(), THREAD_PRIORITY_TIME_CRITICAL);
    const auto listening = [&] {
        for (const std::wstring& line : sourceSink.lines()) {
            if (line.find(L"Listening.") != std::wstring::npos) {
                return true;
            }
        }
        return false;
    };
    if (!testsupport::waitFor(listening, 10000)) {
        std::printf("the source did not start listening\n");
        return 1;
    }

    // Sends at 100 Hz: a car at 20 m/s whose lateral velocity ramps one way for ten
    // datagrams, then the other way, so the lateral acceleration steps every tenth one.
    struct Step {
        double sentAt;
        int side;
    };
    std::vector<Step> steps;
    testsupport::UdpTestSender sender;
    const double start = steadySeconds();
    float vx = 0.0f;
    int side = 1;
    for (int i = 0; steadySeconds() - start < warmUpSeconds + runSeconds; ++i) {
        if (i % datagramsPerStep == 0) {
            side = -side;
        }
        vx += static_cast<float>(side) * 0.05f;  // 5 m/s² for 10 ms
        codemasterstest::Pose pose;
        pose.time = 1.0f + 0.01f * static_cast<float>(i);
        pose.velocity = {vx, 0.0f, 20.0f};
        pose.speed = 20.0f;
        const testsupport::Datagram datagram = codemasterstest::legacyDatagram(pose);
        const double sentAt = steadySeconds();
        sender.send("127.0.0.1", port, datagram.bytes);
        if (i % datagramsPerStep == 0 && sentAt - start > warmUpSeconds) {
            steps.push_back({sentAt, side});
        }
        const double next = start + 0.01 * (i + 1);
        const double wait = next - steadySeconds();
        if (wait > 0.0) {
            Sleep(static_cast<DWORD>(wait * 1000.0));
        }
    }
    dispatcher->stop();
    listener.waitForEnd(10000);
    dispatcher->join();
    timeEndPeriod(1);

    const std::vector<double> times = seat.writeTimes(0xB1);
    std::vector<double> latencies;
    std::size_t read = 0;
    for (const Step& step : steps) {
        // The car's lateral axis is world -x, and the felt force is opposite the acceleration:
        // a step of the world velocity to one side shows as a trajectory to the same side.
        while (read < watched->reads.size() &&
               (watched->reads[read].at < step.sentAt || (watched->reads[read].lateral > 0.0f) != (step.side > 0) ||
                watched->reads[read].lateral == 0.0f)) {
            ++read;
        }
        if (read == watched->reads.size()) {
            break;
        }
        const auto report = std::lower_bound(times.begin(), times.end(), watched->reads[read].at);
        if (report != times.end()) {
            latencies.push_back((*report - step.sentAt) * 1000.0);
        }
    }
    seat.uninstall();
    if (latencies.empty() || times.size() < 2) {
        std::printf("no step reached the seat\n");
        return 1;
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < times.size(); ++i) {
        intervals.push_back((times[i] - times[i - 1]) * 1000.0);
    }
    std::printf("run: %.1f s, %zu datagrams' steps, %zu of them seen at the seat\n", runSeconds, steps.size(),
                latencies.size());
    std::printf("datagram to seat: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(latencies, 0.5),
                percentile(latencies, 0.99), *std::max_element(latencies.begin(), latencies.end()));
    std::printf("SET FORCE reports: %zu, interval p50 %.2f ms, p99 %.2f ms\n", times.size(), percentile(intervals, 0.5),
                percentile(intervals, 0.99));
    return 0;
}
