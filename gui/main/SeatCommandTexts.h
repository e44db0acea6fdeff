#pragma once

#include <cstdint>
#include <string>

namespace GUI {

// Three version numbers joined by ".".
std::wstring formatVersion(const std::uint8_t version[3]);

// The text of the seat status box: mode, hardware version and firmware version (or the
// note that no firmware has started since the last update, when its first number is 255).
std::wstring buildSeatStatusText(int mode, const std::uint8_t hardwareVersion[3],
                                 const std::uint8_t firmwareVersion[3]);

// One step of the force test: the two duty cycles, then the question asked while they apply.
struct ForceTestStep {
    std::int16_t first;
    std::int16_t second;
    const wchar_t* question;
};

constexpr int forceTestStepCount = 4;
extern const ForceTestStep forceTestSteps[forceTestStepCount];

}  // namespace GUI
