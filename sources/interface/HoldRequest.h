#pragma once

#include "sources/interface/SourceOutput.h"

namespace Source {

// Every tick's output starts as no new data and without a hold: a hold asked for on one
// tick is never carried into the next.
inline void beginOutput(SourceOutput& output) {
    output.valid = false;
    output.hold = false;
    output.holdTime = 0.0f;
}

// Every valid output starts without a hold.
inline void beginValidOutput(SourceOutput& output) {
    output.valid = true;
    output.hold = false;
    output.holdTime = 0.0f;
}

// Asks the dispatcher to freeze the forces for at least seconds; of several requests in
// one tick the longest wins.
inline void requestHold(SourceOutput& output, float seconds) {
    output.hold = true;
    if (seconds > output.holdTime)
        output.holdTime = seconds;
}

}  // namespace Source
