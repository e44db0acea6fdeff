#include "gui/main/SeatCommandTexts.h"

namespace GUI {

const ForceTestStep forceTestSteps[forceTestStepCount] = {
    {8000, -8000, L"Currently applying force to the left. Continue?"},
    {8000, 8000, L"Currently applying force to the front. Continue?"},
    {-8000, 8000, L"Currently applying force to the right. Continue?"},
    {-8000, -8000, L"Currently applying force to the back. Continue?"},
};

std::wstring formatVersion(const std::uint8_t version[3]) {
    return std::to_wstring(version[0]) + L"." + std::to_wstring(version[1]) + L"." + std::to_wstring(version[2]);
}

std::wstring buildSeatStatusText(int mode, const std::uint8_t hardwareVersion[3],
                                 const std::uint8_t firmwareVersion[3]) {
    std::wstring text = L"Current Mode: ";
    switch (mode) {
        case 0:
            text += L"Unknown";
            break;
        case 1:
            text += L"Firmware stopped (Firmware update)";
            break;
        case 2:
            text += L"Firmware running";
            break;
        default:
            break;
    }
    text += L"\n";
    text += L"Hardware Version: " + formatVersion(hardwareVersion) + L"\n";
    if (firmwareVersion[0] == 255) {
        text += L"No firmware started since last firmware update.\n";
    } else {
        text += L"Firmware Version: " + formatVersion(firmwareVersion) + L"\n";
    }
    return text;
}

std::wstring buildFirmwareConfirmationText(const std::uint8_t romVersion[3],
                                           const std::uint8_t seatFirmwareVersion[3]) {
    std::wstring text = L"This file contains firmware version: " + formatVersion(romVersion) + L"\n";
    if (seatFirmwareVersion[0] == 255) {
        text += L"Your Morva currently has no firmware installed\n";
        text += L"Do you want to install this version of the firmware?";
    } else {
        text += L"Your Morva currently uses firmware version: " + formatVersion(seatFirmwareVersion) + L"\n";
        text += L"Do you want to update the firmware with this version?";
    }
    return text;
}

bool hasExtensionOtherThanRom(const std::wstring& path) {
    const auto separator = path.find_last_of(L"\\/");
    const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    const auto dot = name.rfind(L'.');
    if (dot == std::wstring::npos || dot + 1 == name.size()) {
        return false;
    }
    std::wstring extension = name.substr(dot + 1);
    for (wchar_t& c : extension) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return extension != L"rom";
}

}  // namespace GUI
