#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace maintest {

// What the firmware update dialog showed while it was open: each new text of its message
// line and each new position of its bar, in order.
struct FirmwareProgress {
    bool shown = false;
    std::vector<std::wstring> messages;
    std::vector<int> positions;
};

// From a script thread: answers the first question of Update Firmware with Yes and
// chooses the file name in folder in the open-file dialog. False when either is missing.
bool chooseFirmwareFile(const std::wstring& folder, const std::wstring& name);

// From a script thread: waits for the firmware update dialog and samples it until it is
// gone; a dialog that does not show, or is still open after timeoutMs, fails the test.
// onSample, when given, runs after each sample with the dialog and the bar's position.
FirmwareProgress watchFirmwareUpdate(const std::function<void(HWND, int)>& onSample = nullptr, DWORD timeoutMs = 60000);

}  // namespace maintest
