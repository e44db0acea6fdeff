#pragma once

#include "sources/interface/SourceOutput.h"

namespace Source {

// A tick without a new record: the vectors keep what the previous tick left, and no hold is
// asked for.
inline void noNewOutput(SourceOutput& output) {
    output.valid = false;
    output.hold = false;
}

}  // namespace Source
