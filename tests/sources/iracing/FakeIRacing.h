#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "tests/sources/iracing/IRacingImage.h"
#include "tests/support/SharedMemoryGame.h"

namespace iracingtest {

// The simulator, faked: the fake game maps the telemetry view under the simulator's name,
// creates its data-valid event, and publishes samples into the buffers in turn with rising
// tick counts, signalling each one.
class FakeIRacing {
public:
    static constexpr const wchar_t* mappingName = L"Local\\IRSDKMemMapFileName";
    static constexpr const wchar_t* eventName = L"Local\\IRSDKDataValidEvent";

    FakeIRacing() {
        mapped = game.map(mappingName, IRacingImage::viewSize) == "ok" && game.event(eventName) == "ok" &&
                 writeAll() == "ok";
    }

    bool started() const { return mapped; }

    // The whole view as the image holds it.
    std::string writeAll() { return game.write(mappingName, 0, image.view.bytes); }
    // The header and the variable table, after a test changed them in the image.
    std::string writeTables() {
        return game.write(mappingName, 0,
                          std::vector<unsigned char>(image.view.bytes.begin(),
                                                     image.view.bytes.begin() + IRacingImage::firstBufOffset));
    }
    // One new sample: the next buffer, the next tick count, then the event.
    void publish(const IRacingSample& s) {
        ++tick;
        const int buffer = IRacingImage::bufferOf(tick);
        std::int32_t offset, length;
        std::memcpy(&offset, image.data() + 52 + 16 * buffer, sizeof offset);
        std::memcpy(&length, image.data() + 36, sizeof length);
        // A header that a test made bad may place the buffer outside the view: only the
        // tick count moves then.
        if (offset >= 0 && length >= 64 && offset + std::int64_t(length) <= std::int64_t(IRacingImage::viewSize)) {
            image.sample(buffer, tick, s);
            game.write(mappingName, static_cast<std::size_t>(offset),
                       std::vector<unsigned char>(image.data() + offset, image.data() + offset + length));
        } else {
            image.tick(buffer, tick);
        }
        game.write(mappingName, 48 + 16 * buffer,
                   std::vector<unsigned char>(image.data() + 48 + 16 * buffer, image.data() + 52 + 16 * buffer));
        game.signal(eventName);
    }

    // Runs connect on a thread of its own while new samples go on arriving, as they do from
    // a running simulator, and tries again as the dispatcher does: a connect whose wait
    // ended on a signal left over from earlier samples finds no new tick and fails.
    template <typename Source>
    bool connectWhilePublishing(Source& source, IRacingSample s = IRacingSample{}) {
        std::future<bool> connected = std::async(std::launch::async, [&] {
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (source.connect())
                    return true;
            }
            return false;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (connected.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready &&
               std::chrono::steady_clock::now() < deadline) {
            s.time += 0.02;
            publish(s);
        }
        return connected.get();
    }

    testsupport::SharedMemoryGame game;
    IRacingImage image;
    std::int32_t tick = 1;

private:
    bool mapped = false;
};

}  // namespace iracingtest
