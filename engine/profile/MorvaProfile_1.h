#pragma once

#include "core/util/XMLHelpers.h"

namespace Morva::Profile {

// The seat profile of file version 1 (without the holding force); used only while such a
// file is converted.
class MorvaProfile_1 {
public:
    MorvaProfile_1();
    virtual ~MorvaProfile_1() = default;

    wchar_t description[core::util::descriptionSize];
    float shortforce_gain;
    float longforce_gain;
    float overall_gain;
    float sensitivity_gain;
};

}  // namespace Morva::Profile
