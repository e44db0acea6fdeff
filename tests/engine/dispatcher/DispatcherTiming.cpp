// Runs the dispatcher for 20 s against the virtual seat with a source that records the
// time of every tick, then prints the tick count, the mean interval between ticks, the
// 50th and 99th percentiles of the intervals' deviation from 10 ms, and the CPU time
// the process used during the run.
#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/engine/dispatcher/DispatcherTestSupport.h"

namespace {

double fileTimeSeconds(const FILETIME& time) {
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<double>(value.QuadPart) * 1e-7;
}

double processCpuSeconds() {
    FILETIME creation, exit, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    return fileTimeSeconds(kernel) + fileTimeSeconds(user);
}

}  // namespace

int main() {
    const double runSeconds = 20.0;
    timeBeginPeriod(1);
    Source::Profile::SourceProfile_1 sourceProfile;
    sourceProfile.setDefault();
    sourceProfile.groups[0].enabled = true;
    sourceProfile.groups[1].enabled = true;
    sourceProfile.groups[2].enabled = true;
    Morva::Profile::MorvaProfile_2 seatProfile;

    testsupport::DispatcherRun run(sourceProfile, seatProfile, true,
                                   [](testsupport::ScriptedSource&, int call, Source::SourceOutput& output) {
                                       const float t = 0.01f * static_cast<float>(call);
                                       output.trajectory.set(0.5f * std::sin(t), 0.3f * std::cos(0.7f * t), 0.1f);
                                       output.handling.set(0.1f * std::sin(3.0f * t), 0.0f, 0.0f);
                                       output.attitude.set(0.0f, 0.05f, 0.0f);
                                       output.valid = true;
                                       return true;
                                   });
    const double cpuBefore = processCpuSeconds();
    const double wallBefore = testsupport::counterSeconds();
    run.start();
    SetThreadPriority(run.dispatcher->getHandle(), THREAD_PRIORITY_TIME_CRITICAL);
    Sleep(static_cast<DWORD>(runSeconds * 1000.0));
    run.dispatcher->stop();
    if (!run.finish(10000)) {
        std::printf("the run did not end\n");
        return 1;
    }
    const double cpuSeconds = processCpuSeconds() - cpuBefore;
    const double wallSeconds = testsupport::counterSeconds() - wallBefore;
    timeEndPeriod(1);

    const std::vector<double>& times = run.source->callTimes;
    std::vector<double> deviations;
    for (std::size_t i = 1; i < times.size(); ++i) {
        deviations.push_back(std::fabs((times[i] - times[i - 1]) * 1000.0 - 10.0));
    }
    if (deviations.empty()) {
        std::printf("no ticks\n");
        return 1;
    }
    std::sort(deviations.begin(), deviations.end());
    const double meanInterval = (times.back() - times.front()) * 1000.0 / static_cast<double>(times.size() - 1);
    const double p50 = deviations[deviations.size() / 2];
    const double p99 = deviations[std::min(deviations.size() - 1, deviations.size() * 99 / 100)];
    std::printf("run: %.1f s (plus the first reconnect pass and the closing ticks)\n", runSeconds);
    std::printf("ticks: %zu\n", times.size());
    std::printf("mean interval: %.3f ms\n", meanInterval);
    std::printf("deviation from 10 ms: p50 %.3f ms, p99 %.3f ms\n", p50, p99);
    std::printf("process CPU time: %.3f s over %.1f s of wall time (%.2f %%)\n", cpuSeconds, wallSeconds,
                100.0 * cpuSeconds / wallSeconds);
    return 0;
}
