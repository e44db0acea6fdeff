#pragma once

#include "engine/effects/FXDataReader.h"

namespace recordtest {

// While it lives, every effects reader draws the same segments, so that a reference
// generator fed the values a source should pass makes the same effects as the source's.
struct FixedDraws {
    FixedDraws() {
        Source::FX::FXDataReader::setRandomFunction([] { return 0.5f; });
    }
    ~FixedDraws() { Source::FX::FXDataReader::setRandomFunction(nullptr); }
    FixedDraws(const FixedDraws&) = delete;
    FixedDraws& operator=(const FixedDraws&) = delete;
};

}  // namespace recordtest
