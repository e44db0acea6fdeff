#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "sources/iracing/IRacingHeader.h"

namespace Source::IRacing {

// The simulator's side of the telemetry as a function of its mapped view: the newest
// variable buffer copied without tearing, the variable table looked up by name, and the
// liveness rule. It keeps what the simulator's interface keeps between calls (the last tick
// count, the time of the last new data and the data buffer); time is read through
// core::filter::PerformanceCounter.
class IRacingTelemetryReader {
public:
    enum class Fetch {
        NewData,  // data() holds a copy of the newest buffer
        NoData,   // nothing new, or the header fails its checks for now
        Lost,     // the buffer length differs from the one found at attach
    };

    // Copies count bytes of the view into the data buffer; tests replace it to write into
    // the view while a copy runs, as the simulator may.
    using CopyFunction = std::function<void(std::uint8_t* destination, const std::uint8_t* source, std::size_t count)>;

    // Seconds without new data after which the simulation counts as gone.
    static constexpr std::int64_t silenceLimitSeconds = 30;

    IRacingTelemetryReader();

    // Starts on a view: false when its header fails the checks. Sizes the data buffer by
    // the header's buffer length; the last tick count stays, so that a second attempt after
    // a connect without new data takes the next tick.
    bool attach(const std::uint8_t* view, std::size_t size);
    // Frees the data buffer and forgets the last tick count: the view is closed.
    void detach();
    bool isAttached() const { return attached; }

    // The newest buffer when its tick count has risen since the last call. A copy during
    // which the tick count changed is made once more, then given up for this call.
    Fetch fetch(const std::uint8_t* view, std::size_t size);
    // The byte offset in the data buffer of the variable named name, or -1 when there is none
    // or when readSize bytes from that offset do not fit in the buffer length.
    std::int32_t variableOffset(const std::uint8_t* view, std::size_t size, const char* name,
                                std::size_t readSize) const;
    // Status bit 0 is set and new data came less than silenceLimitSeconds whole seconds ago.
    bool isLive(const std::uint8_t* view, std::size_t size) const;

    const std::vector<std::uint8_t>& data() const { return buffer; }

    void setCopyFunction(CopyFunction copyFunction) { copy = std::move(copyFunction); }

private:
    static constexpr std::int32_t noTick = std::numeric_limits<std::int32_t>::max();

    static std::int64_t wholeSeconds();

    bool attached = false;
    std::int32_t bufLen = 0;
    std::int32_t lastTickCount = noTick;
    std::int64_t lastDataSecond = 0;
    std::vector<std::uint8_t> buffer;
    CopyFunction copy;
};

}  // namespace Source::IRacing
