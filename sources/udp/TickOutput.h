#pragma once

#include <cmath>

#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/HoldRequest.h"

namespace Source {

inline bool isFinite(const core::matrix::GPVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Hands a computed tick to the dispatcher's record only when every number in it is finite:
// finite telemetry can still overflow on the way, and neither a NaN nor an infinity may
// reach the seat or stay behind in the record.
inline void commitIfFinite(SourceOutput& output, const SourceOutput& computed) {
    if (isFinite(computed.trajectory) && isFinite(computed.handling) && isFinite(computed.attitude) &&
        isFinite(computed.fx) && std::isfinite(computed.holdTime))
        output = computed;
    else
        beginOutput(output);
}

// The end of a tick: compute(SourceOutput&) fills a copy of the record when the history is
// ready, and the copy goes to the dispatcher if all its numbers are finite; otherwise the
// tick has no new data and asks for no hold (the vectors keep what they hold).
template <typename Compute>
void produceTick(SourceOutput& output, bool ready, Compute&& compute) {
    if (!ready) {
        beginOutput(output);
        return;
    }
    SourceOutput computed = output;
    compute(computed);
    commitIfFinite(output, computed);
}

}  // namespace Source
