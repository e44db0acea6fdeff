#include "gui/main/FirmwareUpdateDialog.h"

#include <commctrl.h>

#include "core/log/Log.h"
#include "core/util/TaskInProgress.h"
#include "gui/main/DialogIcons.h"

namespace GUI {

namespace {
constexpr int iconResource = IDI_MORVA;
constexpr int reconnectAttempts = 20;
constexpr DWORD reconnectInterval = 500;
constexpr DWORD failureShownFor = 1000;
}  // namespace

bool FirmwareUpdateDialog::startThread(core::thread::Thread& thread) {
    thread.start();
    return thread.getHandle() != nullptr;
}

FirmwareUpdateDialog::FirmwareUpdateDialog(HWND /*parent*/, Morva::MorvaDevice& device, const Morva::ROMFileStruct& rom,
                                           ThreadStarter starter)
    : CDialog(resourceId), succeeded(false), device(device), rom(rom), starter(std::move(starter)), window(nullptr) {
    InitCommonControls();
}

FirmwareUpdateDialog::~FirmwareUpdateDialog() {
    join();
}

BOOL FirmwareUpdateDialog::OnInitDialog() {
    window = GetHwnd();
    setDialogIcons(window, iconResource);
    SendDlgItemMessageW(window, progressControl, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendDlgItemMessageW(window, progressControl, PBM_SETPOS, 0, 0);
    if (!starter(*this)) {
        // Nothing else would ever close the dialog.
        MORVA_LOG_WARNING("GUI::FirmwareUpdateDialog::OnInitDialog", "Unable to start the firmware update thread");
        EndDialog(1);
    }
    return TRUE;
}

BOOL FirmwareUpdateDialog::OnCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return FALSE;
}

INT_PTR FirmwareUpdateDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == closeMessage) {
        EndDialog(1);
        return TRUE;
    }
    return DialogProcDefault(message, wParam, lParam);
}

void FirmwareUpdateDialog::onProgress(int percent) {
    const HWND bar = ::GetDlgItem(window, progressControl);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    UpdateWindow(bar);
}

void FirmwareUpdateDialog::onTaskBegin(const wchar_t* /*title*/) {}

void FirmwareUpdateDialog::onTaskEnd(const wchar_t* /*title*/) {}

void FirmwareUpdateDialog::onMessage(const wchar_t* text) {
    const HWND line = ::GetDlgItem(window, messageControl);
    SetWindowTextW(line, text);
    UpdateWindow(line);
}

void FirmwareUpdateDialog::run() {
    {
        core::util::TaskInProgress task(L"Firmware Update");
        task.addListener(this);
        if (enterBootLoader(task)) {
            task.setProgress(5);
            task.beginTask(L"Firmware Update", 0.9);
            const bool programmed = device.updateFirmware(rom, task);
            task.endTask();
            if (programmed) {
                startFirmware(task);
            } else {
                fail(task, L"Firmware update failed");
            }
        }
    }
    // The owner joins this thread once the dialog has closed: after this post the thread
    // touches no window, so that join can never wait on a message sent to the owner.
    PostMessageW(window, closeMessage, 0, 0);
}

bool FirmwareUpdateDialog::enterBootLoader(core::util::TaskInProgress& task) {
    if (device.getDeviceInfo().mode != Morva::DEVICE_MODE_FIRMWARE) {
        // Already in the boot loader (after a failed update, say): programmed as it is.
        return true;
    }
    task.sendMessage(L"Morva not in firmware update mode...restarting");
    if (!device.restartDevice(Morva::DEVICE_MODE_BOOTLOADER)) {
        fail(task, L"Unable to restart");
        return false;
    }
    task.sendMessage(L"Morva restarting in firmware update mode...waiting");
    if (!waitForSeat()) {
        fail(task, L"Unable to re-connect");
        return false;
    }
    if (device.getDeviceInfo().mode != Morva::DEVICE_MODE_BOOTLOADER) {
        fail(task, L"Error:Morva still not in firmware update mode...");
        return false;
    }
    return true;
}

void FirmwareUpdateDialog::startFirmware(core::util::TaskInProgress& task) {
    task.sendMessage(L"Firmware update succeeded...restarting Morva");
    if (!device.restartDevice(Morva::DEVICE_MODE_FIRMWARE)) {
        fail(task, L"Unable to restart");
        return;
    }
    task.sendMessage(L"Morva firmware starting...waiting");
    if (!waitForSeat()) {
        fail(task, L"Unable to re-connect");
        return;
    }
    if (device.getDeviceInfo().mode != Morva::DEVICE_MODE_FIRMWARE) {
        fail(task, L"Error:Morva firmware still not started...");
        return;
    }
    succeeded = true;
}

bool FirmwareUpdateDialog::waitForSeat() {
    for (int attempt = 0; attempt < reconnectAttempts && !device.isConnected(); ++attempt) {
        Sleep(reconnectInterval);
        device.connect();
    }
    return device.isConnected();
}

void FirmwareUpdateDialog::fail(core::util::TaskInProgress& task, const wchar_t* text) {
    MORVA_LOG_WARNING("GUI::FirmwareUpdateDialog::run", text);
    task.sendMessage(text);
    Sleep(failureShownFor);
}

}  // namespace GUI
