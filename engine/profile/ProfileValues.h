#pragma once

#include <cwchar>

#include "core/util/XMLHelpers.h"

// Small helpers shared by the profile records.
namespace Morva::Profile {

// The value clamped into [minimum, maximum]; NaN gives the minimum.
inline float clampValue(float value, float minimum, float maximum) {
    if (!(value >= minimum)) {
        return minimum;
    }
    return value > maximum ? maximum : value;
}

inline void copyDescription(const wchar_t* source, wchar_t (&target)[core::util::descriptionSize]) {
    std::size_t length = 0;
    while (length < core::util::descriptionSize - 1 && source[length] != 0) {
        ++length;
    }
    std::wmemmove(target, source, length);
    target[length] = 0;
}

inline void setDescription(wchar_t (&target)[core::util::descriptionSize], const wchar_t* text) {
    copyDescription(text, target);
}

inline bool equalDescriptions(const wchar_t* a, const wchar_t* b) {
    return std::wcsncmp(a, b, core::util::descriptionSize) == 0;
}

}  // namespace Morva::Profile
