#pragma once

#include <cstdint>

#include "sources/interface/SourceOutput.h"
#include "sources/interface/HoldRequest.h"

namespace Source {

// Asks for the hold that the state of a source's trajectory-derivative filter calls for:
// 1 s across a time gap (state 1), 2 s after a jump (state 2). Returns whether the filter's
// estimates are fresh (state 0).
inline bool requestFilterHold(SourceOutput& output, std::int32_t filterState) {
    if (filterState == 1) {
        requestHold(output, 1.0f);
        return false;
    }
    if (filterState == 2) {
        requestHold(output, 2.0f);
        return false;
    }
    return true;
}

}  // namespace Source
