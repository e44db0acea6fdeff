#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <sstream>
#include <string>

#include "core/util/SharedPointer.h"
#include "core/win32/ToolTip.h"
#include "core/win32/kit/CDialog.h"
#include "engine/device/MorvaDeviceLogger.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/dispatcher/DispatcherThreadListener.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "gui/main/DisplayForcesDialog.h"
#include "gui/main/FirmwareUpdateDialog.h"
#include "gui/main/MessageLineQueue.h"
#include "gui/profiles/MorvaProfileCombobox.h"
#include "gui/profiles/SourceCombobox.h"
#include "gui/profiles/SourceProfileCombobox.h"
#include "resources/manager/ResourceIds.h"
#include "sources/interface/SourceDeviceLogger.h"

namespace GUI {

// The content of the main window: source and source profile on the left, seat profile on
// the right, Start/Stop between them and a message list under each half. It owns the
// current profiles and the dispatcher thread of each run, and is the run's two message
// sinks and its listener.
class MainDialog : public Win32xx::CDialog,
                   public Morva::MorvaDeviceLogger,
                   public Source::SourceDeviceLogger,
                   public Dispatcher::DispatcherThreadListener {
public:
    static constexpr UINT resourceId = IDD_MAIN;
    // Posted by threadEnded: the user-interface thread ends the run's state.
    static constexpr UINT threadEndedMessage = WM_APP + 0x137;
    // Posted when lines wait in the message queue: the user-interface thread adds them.
    static constexpr UINT linesMessage = WM_APP + 0x138;

    // Control ids.
    enum : int {
        startButton = IDC_MAIN_START_STOP,
        seatProfileList = IDC_MAIN_MORVA_PROFILE,
        sourceProfileList = IDC_MAIN_SOURCE_PROFILE,
        seatEditButton = IDC_MAIN_MORVA_PROFILE_EDIT,
        sourceEditButton = IDC_MAIN_SOURCE_PROFILE_EDIT,
        seatDescription = IDC_MAIN_MORVA_DESCRIPTION,
        sourceDescription = IDC_MAIN_SOURCE_DESCRIPTION,
        sourceCopyButton = IDC_MAIN_SOURCE_PROFILE_COPY,
        seatCopyButton = IDC_MAIN_MORVA_PROFILE_COPY,
        sourceDeleteButton = IDC_MAIN_SOURCE_PROFILE_DELETE,
        seatDeleteButton = IDC_MAIN_MORVA_PROFILE_DELETE,
        sourceList = IDC_MAIN_SOURCE,
        sourceMessages = IDC_MAIN_SOURCE_MESSAGES,
        seatMessages = IDC_MAIN_MORVA_MESSAGES,
    };
    // Menu commands greyed while a run goes on.
    static const UINT runLockedCommands[7];

    MainDialog(bool start, bool virtualSeat);
    ~MainDialog() override;

    void OnButtonStartStop();
    void updateControls();
    void openForcesWindow();

    void OnComboSource();
    void OnComboSourceProfile();
    void OnComboMorvaProfile();
    void OnButtonSourceProfileCopy();
    void OnButtonSourceProfileEdit();
    void OnButtonSourceProfileDelete();
    void OnButtonMorvaProfileCopy();
    void OnButtonMorvaProfileEdit();
    void OnButtonMorvaProfileDelete();

    void OnShowStatus();
    void OnRestart();
    void OnTest();
    void OnUpdateFirmware();
    void OnImportProfiles();
    void exploreUserSourceProfiles();
    void exploreUserMorvaProfiles();

    // Morva::MorvaDeviceLogger
    void flush() override;
    void clear() override;
    std::wostream& stream() override;
    // Source::SourceDeviceLogger
    void endSourceLogLine() override;
    void clearSourceLog() override;
    std::wostream& getSourceLogStream() override;
    void displayForces(const core::matrix::GPVector3& trajectory, const core::matrix::GPVector3& handling,
                       const core::matrix::GPVector3& attitude, const core::matrix::GPVector3& fx,
                       const float* channelForces) override;
    // Dispatcher::DispatcherThreadListener
    void threadEnded(bool aborted) override;

    // Starts a run's thread; false when it could not be started. The default starts it at
    // time-critical priority; tests put their own in place.
    using ThreadStarter = std::function<bool(Dispatcher::DispatcherThread&)>;
    static bool startTimeCritical(Dispatcher::DispatcherThread& thread);
    void setThreadStarter(ThreadStarter starter) { threadStarter = std::move(starter); }
    // Starts the firmware update's thread; tests put their own in place.
    void setFirmwareThreadStarter(FirmwareUpdateDialog::ThreadStarter starter) {
        firmwareThreadStarter = std::move(starter);
    }

    bool isRunning() const { return running.load(); }
    bool isBusy() const { return busy.load(); }
    bool isVirtualSeat() const { return virtualSeat; }
    // The forces window now open, or null (user-interface thread only).
    DisplayForcesDialog* getForcesWindow() const { return forcesWindow.get(); }
    const Source::Profile::SourceProfile_1& getSourceProfile() const { return sourceProfile; }
    const Morva::Profile::MorvaProfile_2& getMorvaProfile() const { return morvaProfile; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Enter and Escape never close the dialog.
    void OnOK() override {}
    void OnCancel() override {}

private:
    class BusyScope;

    void onThreadEnded(bool aborted);
    int messageBox(const wchar_t* text, UINT flags, const wchar_t* caption = L"");
    void writeSourceLine(const std::wstring& text);
    void writeSeatLine(const std::wstring& text);
    // Hands the queued lines to the user-interface thread: at once on that thread, else
    // by a posted message (the writer never waits for the window).
    void deliverLines(bool wakeUp);
    void drainLines();
    void enable(HWND control, bool enabled);
    // After an edit under a new name: deletes the old file, with the lines and warnings of
    // the half (seat or source) and the handler's location.
    void replaceRenamedFile(const char* location, const std::wstring& oldName, const std::wstring& newName,
                            const std::wstring& oldPath, bool seat);
    // After an edit under the same name in another letter case: the saved file, which kept
    // its old name when it was replaced, takes the new one. Returns the name the profile goes
    // on under, which is the name the folder stores; when that is not the new one, a warning
    // at the handler's location (naming the file's path when the file is left under another
    // name) and the old name when the folder stores no name of the profile.
    std::wstring renameLetterCase(const char* location, const std::wstring& oldName, const std::wstring& newName,
                                  const std::wstring& oldPath, const std::wstring& newPath);
    // Deletes a profile file with its lines and warnings; false when there was no file.
    bool deleteSelectedFile(const char* location, const std::wstring& name, const std::wstring& path, bool seat);

    std::atomic<bool> running;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher;
    SourceCombobox sources;
    SourceProfileCombobox sourceProfiles;
    MorvaProfileCombobox morvaProfiles;
    HWND sourceEdit;
    HWND sourceCopy;
    HWND sourceDelete;
    HWND sourceDescriptionEdit;
    HWND sourceMessageList;
    HWND seatEdit;
    HWND seatCopy;
    HWND seatDelete;
    HWND seatDescriptionEdit;
    HWND seatMessageList;
    HWND startStop;
    core::win32::ToolTip toolTip;
    // The holder is replaced on the user-interface thread and read by displayForces on the
    // dispatcher thread: both hold forcesLock, so a window in use is never released.
    core::util::SharedPointer<DisplayForcesDialog> forcesWindow;
    CRITICAL_SECTION forcesLock;
    Morva::Profile::MorvaProfile_2 morvaProfile;
    Source::Profile::SourceProfile_1 sourceProfile;
    std::wostringstream seatStream;
    std::wostringstream sourceStream;
    MessageLineQueue lineQueue;
    std::atomic<bool> busy;
    ThreadStarter threadStarter;
    FirmwareUpdateDialog::ThreadStarter firmwareThreadStarter = &FirmwareUpdateDialog::startThread;
    bool start;
    bool virtualSeat;
};

}  // namespace GUI
