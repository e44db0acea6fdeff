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

// The question before a firmware update: the file's version, then the seat's firmware
// version (or that it has none, when its first number is 255) and what the update will do.
std::wstring buildFirmwareConfirmationText(const std::uint8_t romVersion[3], const std::uint8_t seatFirmwareVersion[3]);

// True when the file name of path has an extension and it is not "rom" (in any case), as
// the open-file dialog's OFN_EXTENSIONDIFFERENT reports it for the default extension "rom".
bool hasExtensionOtherThanRom(const std::wstring& path);

// One step of the force test: the two duty cycles, then the question asked while they apply.
struct ForceTestStep {
    std::int16_t first;
    std::int16_t second;
    const wchar_t* question;
};

constexpr int forceTestStepCount = 4;
extern const ForceTestStep forceTestSteps[forceTestStepCount];

}  // namespace GUI
