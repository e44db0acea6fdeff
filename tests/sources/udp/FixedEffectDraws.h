#pragma once

#include "engine/effects/FXDataReader.h"

namespace testsupport {

// While alive, every effect generator draws the same segment choices, so a reference
// generator fed the inputs a source should have used plays exactly what the source plays.
class FixedEffectDraws {
public:
    FixedEffectDraws() { Source::FX::FXDataReader::setRandomFunction(&half); }
    ~FixedEffectDraws() { Source::FX::FXDataReader::setRandomFunction(nullptr); }
    FixedEffectDraws(const FixedEffectDraws&) = delete;
    FixedEffectDraws& operator=(const FixedEffectDraws&) = delete;

private:
    static float half() { return 0.5f; }
};

}  // namespace testsupport
