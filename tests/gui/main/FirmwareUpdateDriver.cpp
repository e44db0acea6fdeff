/*
 * Provides script-thread helpers for the Update Firmware command. One answers the first question
 * and picks the ROM file. The other follows the progress dialog until it closes, polling its
 * message line and progress bar and recording only values that change, which gives callers the
 * sequence of texts and positions the dialog showed.
 */
#include "tests/gui/main/FirmwareUpdateDriver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"

namespace maintest {

bool chooseFirmwareFile(const std::wstring& folder, const std::wstring& name) {
    // The box is answered before its text is checked, so any box found gets Yes.
    const guitest::MessageBoxAnswer question = guitest::answerMessageBox(IDYES, 15000);
    if (!question.found || question.text != L"Do you really want to update Morva Firmware?") {
        return false;
    }
    return guitest::answerOpenFileDialog(L"Choose ROM File", folder, {name});
}

FirmwareProgress watchFirmwareUpdate(const std::function<void(HWND, int)>& onSample, DWORD timeoutMs) {
    FirmwareProgress progress;
    const HWND dialog = guitest::needWindow(L"Firmware Update", 15000);
    if (dialog == nullptr) {
        return progress;
    }
    progress.shown = true;
    const HWND line = GetDlgItem(dialog, IDC_FIRMWARE_MESSAGE);
    const HWND bar = GetDlgItem(dialog, IDC_FIRMWARE_PROGRESS);
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    // The loop polls about every 2 ms until the dialog is destroyed or the deadline passes.
    while (IsWindow(dialog) && GetTickCount64() < end) {
        // A window that goes between the two reads gives no sample.
        DWORD_PTR position = 0;
        wchar_t text[256] = {};
        DWORD_PTR length = 0;
        // Timed sends with SMTO_ABORTIFHUNG keep a hung dialog from blocking the watcher for more
        // than a second per read.
        if (SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 1000, &position) != 0 &&
            SendMessageTimeoutW(line, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                                &length) != 0 &&
            IsWindow(dialog)) {
            const int now = static_cast<int>(position);
            if (progress.positions.empty() || progress.positions.back() != now) {
                progress.positions.push_back(now);
            }
            // An empty text and a repeat of the last text are not recorded.
            if (length > 0 && (progress.messages.empty() || progress.messages.back() != text)) {
                progress.messages.push_back(text);
            }
            if (onSample) {
                onSample(dialog, now);
            }
        }
        Sleep(2);
    }
    // A dialog still open here means the deadline passed.
    if (IsWindow(dialog)) {
        ADD_FAILURE() << "the firmware update dialog is still open after " << timeoutMs << " ms";
    }
    return progress;
}

}  // namespace maintest
