#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "core/thread/Thread.h"
#include "core/util/TaskInProgressListener.h"
#include "core/win32/kit/CDialog.h"
#include "engine/device/MorvaDevice.h"
#include "engine/firmware/ROMFileStruct.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The modal progress dialog of a firmware update. Its own thread restarts the seat into
// its boot loader when the firmware runs, programs the ROM, restarts the firmware and
// waits for it, showing each step and the progress. The thread's last act is to post
// the close to the dialog; the outcome is in hasSucceeded once the owner has joined it.
// Enter, Escape and the close command do nothing.
class FirmwareUpdateDialog : public Win32xx::CDialog,
                             public core::thread::Thread,
                             public core::util::TaskInProgressListener {
public:
    static constexpr UINT resourceId = IDD_FIRMWARE_UPDATE;
    static constexpr int messageControl = IDC_FIRMWARE_MESSAGE;
    static constexpr int progressControl = IDC_FIRMWARE_PROGRESS;
    // Posted by the thread when the sequence has ended.
    static constexpr UINT closeMessage = WM_APP + 0x150;

    // Starts the update's thread; false when it could not be started.
    using ThreadStarter = std::function<bool(core::thread::Thread&)>;
    static bool startThread(core::thread::Thread& thread);

    // The device is connected and real; it and the checked ROM are borrowed for the
    // dialog's life and used only by its thread.
    FirmwareUpdateDialog(HWND parent, Morva::MorvaDevice& device, const Morva::ROMFileStruct& rom,
                         ThreadStarter starter = &FirmwareUpdateDialog::startThread);
    // Waits for the thread.
    ~FirmwareUpdateDialog() override;

    bool hasSucceeded() const { return succeeded.load(); }

    // core::util::TaskInProgressListener, called on the update's thread.
    void onProgress(int percent) override;
    void onTaskBegin(const wchar_t* title) override;
    void onTaskEnd(const wchar_t* title) override;
    void onMessage(const wchar_t* text) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void run() override;

private:
    // Restarts a running firmware into the boot loader; true when the seat is ready to be programmed.
    bool enterBootLoader(core::util::TaskInProgress& task);
    void startFirmware(core::util::TaskInProgress& task);
    // Connects again after a restart: up to 20 attempts, 500 ms apart.
    bool waitForSeat();
    // Logs and shows the failure, and leaves it on screen for a second.
    void fail(core::util::TaskInProgress& task, const wchar_t* text);

    std::atomic<bool> succeeded;
    Morva::MorvaDevice& device;
    const Morva::ROMFileStruct& rom;
    ThreadStarter starter;
    HWND window;
};

}  // namespace GUI
