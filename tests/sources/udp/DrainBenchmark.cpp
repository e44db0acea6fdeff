// How many datagrams per second the drain consumes while keeping the newest one: batches
// of Codemasters-sized datagrams are queued on loopback (outside the timing) and drained.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "sources/udp/UdpListener.h"
#include "tests/sources/udp/UdpTestSender.h"

static void BM_DrainKeepsTheNewest(benchmark::State& state) {
    const std::size_t batch = static_cast<std::size_t>(state.range(0));
    const std::uint8_t loopback[4] = {127, 0, 0, 1};
    Source::UdpListener listener(1024, L"", Source::SocketErrorText::Plain);
    if (!listener.open(nullptr, loopback, 0)) {
        state.SkipWithError("cannot bind");
        return;
    }
    testsupport::UdpTestSender sender;
    std::vector<std::uint8_t> datagram(264, 0x41);
    std::array<std::uint8_t, 264> newest{};
    std::size_t drained = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < batch; ++i)
            sender.send("127.0.0.1", listener.localPort(), datagram);
        state.ResumeTiming();
        listener.drain(nullptr, [&](const std::uint8_t* data, std::size_t size) {
            if (size < newest.size())
                return false;
            std::memcpy(newest.data(), data, newest.size());
            ++drained;
            return true;
        });
        benchmark::DoNotOptimize(newest.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(drained));
}
BENCHMARK(BM_DrainKeepsTheNewest)->Arg(1)->Arg(8)->Arg(64);
