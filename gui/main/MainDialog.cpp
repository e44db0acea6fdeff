#include "gui/main/MainDialog.h"

#include <commdlg.h>
#include <shellapi.h>

#include "core/log/Log.h"
#include "core/thread/CriticalSectionLock.h"
#include "core/util/FilePath.h"
#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"
#include "engine/device/MorvaDevice.h"
#include "engine/firmware/ROMFileStruct.h"
#include "gui/editors/EditMorvaProfileDialog.h"
#include "gui/editors/EditSourceProfileDialog.h"
#include "gui/editors/ProfileCopyName.h"
#include "gui/main/ListBoxMessageTarget.h"
#include "gui/main/SeatCommandTexts.h"
#include "gui/profiles/ProfileFolders.h"
#include "gui/profiles/ProfileImport.h"

namespace GUI {

namespace {
constexpr UINT stopText = IDS_STOP;
constexpr UINT startText = IDS_START;

struct Tip {
    int control;
    UINT text;
};
const Tip toolTips[] = {
    {IDC_MAIN_SOURCE_PROFILE_LABEL, IDS_TIP_SOURCE_PROFILE},
    {IDC_MAIN_SOURCE_PROFILE, IDS_TIP_SOURCE_PROFILE},
    {IDC_MAIN_SOURCE_LABEL, IDS_TIP_SOURCE},
    {IDC_MAIN_SOURCE_DESCRIPTION_LABEL, IDS_TIP_SOURCE_DESCRIPTION},
    {IDC_MAIN_SOURCE_DESCRIPTION, IDS_TIP_SOURCE_DESCRIPTION},
    {IDC_MAIN_SOURCE_PROFILE_COPY, IDS_TIP_SOURCE_PROFILE_COPY},
    {IDC_MAIN_SOURCE_PROFILE_EDIT, IDS_TIP_SOURCE_PROFILE_EDIT},
    {IDC_MAIN_SOURCE_PROFILE_DELETE, IDS_TIP_SOURCE_PROFILE_DELETE},
    {IDC_MAIN_SOURCE_MESSAGES_LABEL, IDS_TIP_SOURCE_MESSAGES},
    {IDC_MAIN_SOURCE_MESSAGES, IDS_TIP_SOURCE_MESSAGES},
    {IDC_MAIN_MORVA_PROFILE_LABEL, IDS_TIP_MORVA_PROFILE},
    {IDC_MAIN_MORVA_PROFILE, IDS_TIP_MORVA_PROFILE},
    {IDC_MAIN_MORVA_DESCRIPTION_LABEL, IDS_TIP_MORVA_DESCRIPTION},
    {IDC_MAIN_MORVA_DESCRIPTION, IDS_TIP_MORVA_DESCRIPTION},
    {IDC_MAIN_MORVA_PROFILE_COPY, IDS_TIP_MORVA_PROFILE_COPY},
    {IDC_MAIN_MORVA_PROFILE_EDIT, IDS_TIP_MORVA_PROFILE_EDIT},
    {IDC_MAIN_MORVA_PROFILE_DELETE, IDS_TIP_MORVA_PROFILE_DELETE},
    {IDC_MAIN_MORVA_MESSAGES_LABEL, IDS_TIP_MORVA_MESSAGES},
    {IDC_MAIN_MORVA_MESSAGES, IDS_TIP_MORVA_MESSAGES},
    {IDC_MAIN_START_STOP, IDS_TIP_START_STOP},
};

std::wstring quotedProfile(const std::wstring& name) {
    return L"Profile \"" + name + L"\"";
}

bool fileExists(const std::wstring& path) {
    return core::util::FilePath(path).exists();
}

const wchar_t* const deleteQuestion = L"Do you really want to delete this profile?";
}  // namespace

const UINT MainDialog::runLockedCommands[7] = {ID_EXPLORE_MORVA_PROFILES, ID_EXPLORE_SOURCE_PROFILES,
                                               ID_IMPORT_PROFILES,        ID_SHOW_STATUS,
                                               ID_RESTART_FIRMWARE,       ID_TEST_FORCES,
                                               ID_UPDATE_FIRMWARE};

// Sets the busy flag for the life of a command handler, and restores it afterwards.
class MainDialog::BusyScope {
public:
    explicit BusyScope(std::atomic<bool>& flag) : flag(flag), previous(flag.exchange(true)) {}
    ~BusyScope() { flag = previous; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<bool>& flag;
    bool previous;
};

MainDialog::MainDialog(bool startFlag, bool virtualSeatFlag)
    : CDialog(resourceId),
      running(false),
      sourceProfiles(getDefaultSourceProfilesFolder(), getUserSourceProfilesFolder()),
      morvaProfiles(getDefaultMorvaProfilesFolder(), getUserMorvaProfilesFolder()),
      sourceEdit(nullptr),
      sourceCopy(nullptr),
      sourceDelete(nullptr),
      sourceDescriptionEdit(nullptr),
      sourceMessageList(nullptr),
      seatEdit(nullptr),
      seatCopy(nullptr),
      seatDelete(nullptr),
      seatDescriptionEdit(nullptr),
      seatMessageList(nullptr),
      startStop(nullptr),
      busy(false),
      threadStarter(&MainDialog::startTimeCritical),
      start(startFlag),
      virtualSeat(virtualSeatFlag) {
    InitializeCriticalSection(&forcesLock);
}

MainDialog::~MainDialog() {
    if (!dispatcher.isNull()) {
        dispatcher->stop();
        dispatcher->join();
    }
    {
        core::util::SharedPointer<DisplayForcesDialog> closing;
        {
            core::thread::CriticalSectionLock guard(&forcesLock);
            closing = forcesWindow;
            forcesWindow = core::util::SharedPointer<DisplayForcesDialog>();
        }
        if (!closing.isNull() && closing->IsWindow()) {
            DestroyWindow(closing->GetHwnd());
        }
    }
    DeleteCriticalSection(&forcesLock);
}

BOOL MainDialog::OnInitDialog() {
    sources.AttachDlgItem(sourceList, GetHwnd());
    sourceProfiles.AttachDlgItem(sourceProfileList, GetHwnd());
    morvaProfiles.AttachDlgItem(seatProfileList, GetHwnd());
    sourceEdit = GetDlgItem(sourceEditButton);
    sourceCopy = GetDlgItem(sourceCopyButton);
    sourceDelete = GetDlgItem(sourceDeleteButton);
    sourceDescriptionEdit = GetDlgItem(sourceDescription);
    sourceMessageList = GetDlgItem(sourceMessages);
    seatEdit = GetDlgItem(seatEditButton);
    seatCopy = GetDlgItem(seatCopyButton);
    seatDelete = GetDlgItem(seatDeleteButton);
    seatDescriptionEdit = GetDlgItem(seatDescription);
    seatMessageList = GetDlgItem(seatMessages);
    startStop = GetDlgItem(startButton);
    drainLines();

    SendMessageW(seatDescriptionEdit, EM_LIMITTEXT, 256, 0);
    SendMessageW(sourceDescriptionEdit, EM_LIMITTEXT, 256, 0);

    sources.fill();
    morvaProfiles.fill(L"Normal", false);
    sources.loadFromRegistry();
    morvaProfiles.loadFromRegistry();
    sourceProfiles.loadFromRegistry();

    OnComboMorvaProfile();
    OnComboSourceProfile();

    for (HWND list : {sourceMessageList, seatMessageList}) {
        SendMessageW(list, LB_INITSTORAGE, 100, 100 * 40);
        SendMessageW(list, LB_SETHORIZONTALEXTENT, 400, 0);
    }

    toolTip.create(GetHwnd());
    const HINSTANCE instance = Win32xx::GetResourceHandle();
    for (const Tip& tip : toolTips) {
        if (HWND control = GetDlgItem(tip.control)) {
            toolTip.addTool(control, instance, tip.text);
        }
    }

    if (start) {
        OnButtonStartStop();
    } else {
        updateControls();
    }
    return TRUE;
}

BOOL MainDialog::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    switch (id) {
        case sourceList:
        case sourceProfileList:
        case seatProfileList:
            if (notification == CBN_SELENDOK) {
                if (id == sourceList) {
                    OnComboSource();
                } else if (id == sourceProfileList) {
                    OnComboSourceProfile();
                } else {
                    OnComboMorvaProfile();
                }
            }
            return TRUE;
        case startButton:
            OnButtonStartStop();
            return TRUE;
        case sourceCopyButton:
            OnButtonSourceProfileCopy();
            return TRUE;
        case sourceEditButton:
            OnButtonSourceProfileEdit();
            return TRUE;
        case sourceDeleteButton:
            OnButtonSourceProfileDelete();
            return TRUE;
        case seatCopyButton:
            OnButtonMorvaProfileCopy();
            return TRUE;
        case seatEditButton:
            OnButtonMorvaProfileEdit();
            return TRUE;
        case seatDeleteButton:
            OnButtonMorvaProfileDelete();
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR MainDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == threadEndedMessage) {
        // The run's last lines come first.
        drainLines();
        onThreadEnded(wParam != 0);
        return TRUE;
    }
    if (message == linesMessage) {
        drainLines();
        return TRUE;
    }
    return DialogProcDefault(message, wParam, lParam);
}

bool MainDialog::startTimeCritical(Dispatcher::DispatcherThread& thread) {
    thread.start();
    if (thread.getHandle() == nullptr) {
        return false;
    }
    SetThreadPriority(thread.getHandle(), THREAD_PRIORITY_TIME_CRITICAL);
    return true;
}

void MainDialog::OnButtonStartStop() {
    BusyScope busyScope(busy);
    if (running) {
        if (!dispatcher.isNull()) {
            dispatcher->stop();
        }
        updateControls();
        return;
    }
    running = true;
    updateControls();
    morvaProfiles.saveToRegistry();
    sourceProfiles.saveToRegistry();

    // The previous run's thread may still be returning from threadEnded: it must have
    // ended before its object goes.
    if (!dispatcher.isNull()) {
        dispatcher->join();
    }
    dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>(
        new Dispatcher::DispatcherThread(this, this, this, morvaProfile, sourceProfile, virtualSeat));
    dispatcher->setSounds(IDR_SOUND_START, IDR_SOUND_STOP);
    if (!threadStarter(*dispatcher)) {
        MORVA_LOG_WARNING("GUI::MainDialog::OnButtonStartStop", "Unable to start the dispatcher thread");
        writeSeatLine(L"Unable to start. Please try again.");
        running = false;
        updateControls();
    }
}

void MainDialog::threadEnded(bool aborted) {
    // Runs on the dispatcher thread. The user-interface thread shows the box and ends the
    // run's state; once the dialog's window is gone nothing is shown, and the thread never
    // waits for the user, so joining it cannot hang.
    const HWND window = GetHwnd();
    if (window != nullptr) {
        PostMessageW(window, threadEndedMessage, aborted ? 1 : 0, 0);
    }
}

void MainDialog::onThreadEnded(bool aborted) {
    BusyScope busyScope(busy);
    if (aborted) {
        messageBox(L"Operation aborted. Please check messages.", MB_ICONERROR);
    }
    running = false;
    updateControls();
}

void MainDialog::enable(HWND control, bool enabled) {
    if (control != nullptr) {
        EnableWindow(control, enabled ? TRUE : FALSE);
    }
}

void MainDialog::updateControls() {
    const bool isRunning = running.load();
    if (GetHwnd() != nullptr) {
        if (HMENU menu = GetMenu(GetAncestor(GetHwnd(), GA_ROOT))) {
            for (UINT command : runLockedCommands) {
                EnableMenuItem(menu, command, MF_BYCOMMAND | (isRunning ? MF_GRAYED : MF_ENABLED));
            }
        }
    }
    if (startStop != nullptr) {
        SetWindowTextW(startStop, Win32xx::LoadResourceString(isRunning ? stopText : startText).c_str());
    }
    for (HWND control : {morvaProfiles.GetHwnd(), seatCopy, sources.GetHwnd(), sourceProfiles.GetHwnd(), sourceCopy}) {
        enable(control, !isRunning);
    }
    const bool seatUser = !isRunning && morvaProfiles.isSelectedUserDefined();
    const bool sourceUser = !isRunning && sourceProfiles.isSelectedUserDefined();
    enable(seatEdit, seatUser);
    enable(seatDelete, seatUser);
    enable(sourceEdit, sourceUser);
    enable(sourceDelete, sourceUser);
}

void MainDialog::openForcesWindow() {
    if (!forcesWindow.isNull() && forcesWindow->IsWindow()) {
        BringWindowToTop(forcesWindow->GetHwnd());
        return;
    }
    core::util::SharedPointer<DisplayForcesDialog> fresh(new DisplayForcesDialog());
    if (fresh->DoModeless(nullptr) == nullptr) {
        return;
    }
    ShowWindow(fresh->GetHwnd(), SW_SHOW);
    core::util::SharedPointer<DisplayForcesDialog> previous;
    {
        core::thread::CriticalSectionLock guard(&forcesLock);
        previous = forcesWindow;
        forcesWindow = fresh;
    }
    // previous (whose window the user has closed) is released here, outside the lock and
    // after no displayForces call can reach it any more.
}

void MainDialog::displayForces(const core::matrix::GPVector3& trajectory, const core::matrix::GPVector3& handling,
                               const core::matrix::GPVector3& attitude, const core::matrix::GPVector3& fx,
                               const float* channelForces) {
    core::thread::CriticalSectionLock guard(&forcesLock);
    DisplayForcesDialog* window = forcesWindow.get();
    if (window != nullptr && ::IsWindow(window->GetHwnd())) {
        window->updateForces(trajectory, handling, attitude, fx, channelForces[0], channelForces[1]);
    }
}

std::wostream& MainDialog::stream() {
    return seatStream;
}

std::wostream& MainDialog::getSourceLogStream() {
    return sourceStream;
}

void MainDialog::flush() {
    std::wstring text = seatStream.str();
    seatStream.str(std::wstring());
    seatStream.clear();
    deliverLines(lineQueue.pushLine(MessageLineQueue::List::Seat, std::move(text)));
}

void MainDialog::endSourceLogLine() {
    std::wstring text = sourceStream.str();
    sourceStream.str(std::wstring());
    sourceStream.clear();
    deliverLines(lineQueue.pushLine(MessageLineQueue::List::Source, std::move(text)));
}

void MainDialog::clear() {
    deliverLines(lineQueue.pushReset(MessageLineQueue::List::Seat));
}

void MainDialog::clearSourceLog() {
    deliverLines(lineQueue.pushReset(MessageLineQueue::List::Source));
}

void MainDialog::deliverLines(bool wakeUp) {
    const HWND window = GetHwnd();
    if (window == nullptr) {
        return;  // the dialog adds them once it is made
    }
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        drainLines();
    } else if (wakeUp) {
        PostMessageW(window, linesMessage, 0, 0);
    }
}

void MainDialog::drainLines() {
    if (seatMessageList == nullptr || sourceMessageList == nullptr) {
        return;
    }
    ListBoxMessageTarget seat(seatMessageList);
    ListBoxMessageTarget source(sourceMessageList);
    lineQueue.drain(seat, source);
}

void MainDialog::writeSourceLine(const std::wstring& text) {
    getSourceLogStream() << text;
    endSourceLogLine();
}

void MainDialog::writeSeatLine(const std::wstring& text) {
    stream() << text;
    flush();
}

int MainDialog::messageBox(const wchar_t* text, UINT flags, const wchar_t* caption) {
    return MessageBoxW(GetHwnd(), text, caption, flags);
}

// --- profile selection ---

void MainDialog::OnComboSource() {
    BusyScope busyScope(busy);
    sourceProfiles.setSource(sources.getSelectedSource());
    OnComboSourceProfile();
    updateControls();
}

void MainDialog::OnComboSourceProfile() {
    BusyScope busyScope(busy);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::wstring path = sourceProfiles.getSelectedPath();
        if (path.empty()) {
            updateControls();
            return;
        }
        const std::wstring name = sourceProfiles.getSelectedName();
        if (!fileExists(path)) {
            MORVA_LOG_WARNING("GUI::MainDialog::OnComboSourceProfile", "Profile not found: " << name);
            writeSourceLine(quotedProfile(name) + L" not found!");
            break;
        }
        if (Source::Profile::readSourceProfileFromFile(path, sourceProfile)) {
            break;
        }
        MORVA_LOG_WARNING("GUI::MainDialog::OnComboSourceProfile", "Profile load error: " << name);
        writeSourceLine(quotedProfile(name) + L" load error!");
        if (attempt == 1) {
            break;
        }
        sourceProfiles.selectFirstPredefined();
        sourceProfiles.select(nullptr, true);
    }
    SetWindowTextW(sourceDescriptionEdit, sourceProfile.description);
    updateControls();
}

void MainDialog::OnComboMorvaProfile() {
    BusyScope busyScope(busy);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::wstring path = morvaProfiles.getSelectedPath();
        if (path.empty()) {
            updateControls();
            return;
        }
        const std::wstring name = morvaProfiles.getSelectedName();
        if (!fileExists(path)) {
            MORVA_LOG_WARNING("GUI::MainDialog::OnComboMorvaProfile", "Profile not found: " << name);
            writeSeatLine(quotedProfile(name) + L" not found!");
            break;
        }
        if (Morva::Profile::readMorvaProfileFromFile(path, morvaProfile)) {
            break;
        }
        MORVA_LOG_WARNING("GUI::MainDialog::OnComboMorvaProfile", "Profile load error: " << name);
        writeSeatLine(quotedProfile(name) + L" load error!");
        if (attempt == 1) {
            break;
        }
        morvaProfiles.selectFirstPredefined();
        morvaProfiles.fill(L"Normal", false);
    }
    SetWindowTextW(seatDescriptionEdit, morvaProfile.description);
    updateControls();
}

// --- profile commands ---

void MainDialog::OnButtonSourceProfileCopy() {
    BusyScope busyScope(busy);
    const std::wstring name = findCopyName(sourceProfiles.getSelectedName(), [](const std::wstring& candidate) {
        return fileExists(getSourceProfilePath(candidate, false));
    });
    if (Source::Profile::writeSourceProfileToFile(getSourceProfilePath(name, false), sourceProfile)) {
        writeSourceLine(quotedProfile(name) + L" created and saved");
        sourceProfiles.addUserProfile(name);
    } else {
        MORVA_LOG_WARNING("GUI::MainDialog::OnButtonSourceProfileCopy", "Profile save error: " << name);
        writeSourceLine(quotedProfile(name) + L" save error!");
    }
    updateControls();
}

void MainDialog::OnButtonMorvaProfileCopy() {
    BusyScope busyScope(busy);
    const std::wstring name = findCopyName(morvaProfiles.getSelectedName(), [](const std::wstring& candidate) {
        return fileExists(getMorvaProfilePath(candidate, false));
    });
    if (Morva::Profile::writeMorvaProfileToFile(getMorvaProfilePath(name, false), morvaProfile)) {
        writeSeatLine(quotedProfile(name) + L" created and saved");
    } else {
        MORVA_LOG_WARNING("GUI::MainDialog::OnButtonMorvaProfileCopy", "Profile save error: " << name);
        writeSeatLine(quotedProfile(name) + L" save error!");
    }
    // After a failed copy the list selects its first line.
    morvaProfiles.fill(name.c_str(), true);
    OnComboMorvaProfile();
    updateControls();
}

void MainDialog::OnButtonSourceProfileEdit() {
    BusyScope busyScope(busy);
    // Only a user profile is edited, whatever the buttons' state says.
    if (!sourceProfiles.isSelectedUserDefined()) {
        updateControls();
        return;
    }
    const std::wstring oldName = sourceProfiles.getSelectedName();
    const std::wstring oldPath = sourceProfiles.getSelectedPath();
    EditSourceProfileDialog editor(oldName, sourceProfile, GetHwnd());
    if (editor.DoModal() != IDOK || !editor.isModified()) {
        updateControls();
        return;
    }
    std::wstring newName = editor.getName();
    const std::wstring newPath = getSourceProfilePath(newName, false);
    Source::Profile::SourceProfile_1 edited;
    editor.getProfile(edited);
    if (!Source::Profile::writeSourceProfileToFile(newPath, edited)) {
        MORVA_LOG_WARNING("GUI::MainDialog::OnButtonSourceProfileEdit", "Profile save error: " << newName);
        writeSourceLine(quotedProfile(newName) + L" save error");
        return;
    }
    if (!core::util::sameFileName(newName, oldName)) {
        replaceRenamedFile("GUI::MainDialog::OnButtonSourceProfileEdit", oldName, newName, oldPath, false);
    } else {
        newName = renameLetterCase("GUI::MainDialog::OnButtonSourceProfileEdit", oldName, newName, oldPath, newPath);
    }
    const int32_t fromSource = sourceProfile.simid;
    sourceProfiles.moveUserProfile(fromSource, oldName, edited.simid, newName);
    if (edited.simid != fromSource) {
        sources.selectSource(edited.simid);
        sourceProfiles.setSource(edited.simid);
    }
    sourceProfiles.select(newName.c_str(), true);
    Source::Profile::copySourceProfile(edited, sourceProfile);
    SetWindowTextW(sourceDescriptionEdit, sourceProfile.description);
    updateControls();
}

void MainDialog::OnButtonMorvaProfileEdit() {
    BusyScope busyScope(busy);
    if (!morvaProfiles.isSelectedUserDefined()) {
        updateControls();
        return;
    }
    const std::wstring oldName = morvaProfiles.getSelectedName();
    const std::wstring oldPath = morvaProfiles.getSelectedPath();
    EditMorvaProfileDialog editor(oldName, morvaProfile, GetHwnd());
    if (editor.DoModal() != IDOK || !editor.isModified()) {
        updateControls();
        return;
    }
    std::wstring newName = editor.getName();
    const std::wstring newPath = getMorvaProfilePath(newName, false);
    Morva::Profile::MorvaProfile_2 edited;
    editor.getProfile(edited);
    if (!Morva::Profile::writeMorvaProfileToFile(newPath, edited)) {
        MORVA_LOG_WARNING("GUI::MainDialog::OnButtonMorvaProfileEdit", "Profile save error: " << newName);
        writeSeatLine(quotedProfile(newName) + L" save error");
        return;
    }
    if (!core::util::sameFileName(newName, oldName)) {
        replaceRenamedFile("GUI::MainDialog::OnButtonMorvaProfileEdit", oldName, newName, oldPath, true);
    } else {
        newName = renameLetterCase("GUI::MainDialog::OnButtonMorvaProfileEdit", oldName, newName, oldPath, newPath);
        writeSeatLine(quotedProfile(newName) + L" edited and saved");
    }
    Morva::Profile::copyMorvaProfile(edited, morvaProfile);
    morvaProfiles.fill(newName.c_str(), true);
    OnComboMorvaProfile();
    updateControls();
}

void MainDialog::replaceRenamedFile(const char* location, const std::wstring& oldName, const std::wstring& newName,
                                    const std::wstring& oldPath, bool seat) {
    // Names that differ only in letter case name one file: the caller does not come here.
    const auto write = [&](const std::wstring& line) { seat ? writeSeatLine(line) : writeSourceLine(line); };
    if (!fileExists(oldPath)) {
        MORVA_LOG_WARNING(location, "Profile not found: " << oldName);
        write(quotedProfile(oldName) + L" not found!");
        return;
    }
    if (DeleteFileW(oldPath.c_str())) {
        write(quotedProfile(oldName) + L" edited and renamed as \"" + newName + L"\"");
        return;
    }
    write(quotedProfile(oldName) + L" edited and saved as \"" + newName + L"\"");
    MORVA_LOG_WARNING(location, "Profile delete error: " << oldName);
    write(quotedProfile(oldName) + L" delete error!");
}

std::wstring MainDialog::renameLetterCase(const char* location, const std::wstring& oldName,
                                          const std::wstring& newName, const std::wstring& oldPath,
                                          const std::wstring& newPath) {
    if (newName == oldName) {
        return newName;
    }
    const std::wstring stored = core::util::changeLetterCase(oldPath, newPath);
    if (stored == newPath) {
        return newName;
    }
    const bool named = core::util::sameFileName(stored, newPath);
    // A file left under a name that no list shows: the warning says where it is.
    const std::wstring left = named || stored.empty() ? std::wstring() : L", the file is " + stored;
    MORVA_LOG_WARNING(location, "Profile rename error: " << oldName << " as " << newName << left);
    return named ? core::util::removeExtension(core::util::FilePath(stored).getFileName()) : oldName;
}

bool MainDialog::deleteSelectedFile(const char* location, const std::wstring& name, const std::wstring& path,
                                    bool seat) {
    const auto write = [&](const std::wstring& line) { seat ? writeSeatLine(line) : writeSourceLine(line); };
    if (!fileExists(path)) {
        MORVA_LOG_WARNING(location, "Profile not found: " << name);
        write(quotedProfile(name) + L" not found!");
        return false;
    }
    if (DeleteFileW(path.c_str())) {
        write(quotedProfile(name) + L" deleted");
    } else {
        MORVA_LOG_WARNING(location, "Profile delete error: " << name);
        write(quotedProfile(name) + L" delete error!");
    }
    return true;
}

void MainDialog::OnButtonSourceProfileDelete() {
    BusyScope busyScope(busy);
    // Only a user profile is deleted, whatever the buttons' state says.
    if (sourceProfiles.isSelectedUserDefined() && messageBox(deleteQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES &&
        deleteSelectedFile("GUI::MainDialog::OnButtonSourceProfileDelete", sourceProfiles.getSelectedName(),
                           sourceProfiles.getSelectedPath(), false)) {
        sourceProfiles.removeSelected();
        OnComboSourceProfile();
    }
    updateControls();
}

void MainDialog::OnButtonMorvaProfileDelete() {
    BusyScope busyScope(busy);
    if (morvaProfiles.isSelectedUserDefined() && messageBox(deleteQuestion, MB_YESNO) == IDYES &&
        deleteSelectedFile("GUI::MainDialog::OnButtonMorvaProfileDelete", morvaProfiles.getSelectedName(),
                           morvaProfiles.getSelectedPath(), true)) {
        morvaProfiles.fill(L"Normal", false);
        OnComboMorvaProfile();
    }
    updateControls();
}

// --- seat commands ---

void MainDialog::OnShowStatus() {
    BusyScope busyScope(busy);
    Morva::MorvaDevice device(false);
    if (!device.connect()) {
        messageBox(L"Morva device not connected. Please check USB cable.", MB_ICONERROR);
        MORVA_LOG_WARNING("GUI::MainDialog::OnShowStatus", "Can not connect Morva");
        return;
    }
    const Morva::DeviceInfo info = device.getDeviceInfo();
    const std::wstring text = buildSeatStatusText(info.mode, info.hardwareVersion, info.firmwareVersion);
    messageBox(text.c_str(), MB_ICONINFORMATION, L"Morva Status");
}

void MainDialog::OnRestart() {
    BusyScope busyScope(busy);
    Morva::MorvaDevice device(false);
    if (!device.connect()) {
        messageBox(L"Morva device not connected. Please check USB cable.", MB_ICONERROR);
        MORVA_LOG_WARNING("GUI::MainDialog::OnRestart", "Can not connect Morva");
        return;
    }
    if (device.getDeviceInfo().mode == Morva::DEVICE_MODE_FIRMWARE) {
        messageBox(L"Morva device firmware already started. ", MB_ICONINFORMATION);
        return;
    }
    if (!device.restartDevice(Morva::DEVICE_MODE_FIRMWARE)) {
        messageBox(L"Unable to restart. Try to unplug/plug the Morva device.", MB_ICONERROR);
        MORVA_LOG_WARNING("GUI::MainDialog::OnRestart", "Unable to restart");
        return;
    }
    int attempts = 0;
    while (!device.isConnected()) {
        if (attempts == 20) {
            break;
        }
        ++attempts;
        Sleep(500);
        device.connect();
    }
    if (!device.isConnected()) {
        messageBox(L"Unable to re-connect. Try to unplug/plug the Morva device.", MB_ICONERROR);
        MORVA_LOG_WARNING("GUI::MainDialog::OnRestart", "Unable to re-connect");
        return;
    }
    if (device.getDeviceInfo().mode != Morva::DEVICE_MODE_FIRMWARE) {
        messageBox(L"Firmware restart failed. Please update firmware.", MB_ICONERROR);
        MORVA_LOG_WARNING("GUI::MainDialog::OnRestart", "Error:Morva still not in FW mode...");
    }
}

void MainDialog::OnTest() {
    BusyScope busyScope(busy);
    Morva::MorvaDevice device(false);
    if (!device.connect()) {
        messageBox(L"Can not connect Morva device. Please check USB cable.", MB_ICONERROR);
        MORVA_LOG_WARNING("GUI::MainDialog::OnTest", "Can not connect Morva");
        return;
    }
    if (device.getDeviceInfo().mode != Morva::DEVICE_MODE_FIRMWARE) {
        messageBox(L"Morva device firmware is not running. Please restart firmware (menu Morva->Restart Firmware).",
                   MB_ICONERROR);
        MORVA_LOG_WARNING("GUI::MainDialog::OnTest", "Morva device firmware is not running");
        return;
    }
    if (messageBox(L"This test will apply forces in 4 directions. Do you want to continue?",
                   MB_ICONQUESTION | MB_YESNO) != IDYES) {
        return;
    }
    for (const ForceTestStep& step : forceTestSteps) {
        device.setDutyCycles(step.first, step.second);
        if (messageBox(step.question, MB_ICONQUESTION | MB_YESNO) != IDYES) {
            break;
        }
    }
    device.setDutyCycles(0, 0);
}

void MainDialog::OnUpdateFirmware() {
    BusyScope busyScope(busy);
    if (messageBox(L"Do you really want to update Morva Firmware?", MB_ICONQUESTION | MB_YESNO) != IDYES) {
        return;
    }
    Morva::MorvaDevice device(false);
    if (!device.connect()) {
        MORVA_LOG_WARNING("GUI::MainDialog::OnUpdateFirmware", "Morva not connected");
        messageBox(L"Can not connect Morva device. Please check USB cable.", MB_ICONERROR);
        return;
    }
    wchar_t path[260] = {};
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof(chooser);
    chooser.hwndOwner = GetHwnd();
    chooser.lpstrFilter = L"ROM file (*.rom)\0*.rom\0";
    chooser.nFilterIndex = 1;
    chooser.lpstrFile = path;
    chooser.nMaxFile = 260;
    chooser.lpstrTitle = L"Choose ROM File";
    chooser.lpstrDefExt = L"rom";
    chooser.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&chooser)) {
        return;
    }
    // Not every dialog reports another extension itself (Wine's does not): the name is
    // checked too. A ROM the boot loader could not take (no lines, a line below its first
    // address or too long) is refused here, before the seat is erased for it.
    Morva::ROMFileStruct rom;
    if ((chooser.Flags & OFN_EXTENSIONDIFFERENT) != 0 || hasExtensionOtherThanRom(path) ||
        !Morva::ROMFileStruct::parseROMFile(path, rom) || !rom.isProgrammable()) {
        MORVA_LOG_WARNING("GUI::MainDialog::OnUpdateFirmware", "Not valid firmware");
        messageBox(L"This file is not a valid firmware.", MB_ICONERROR);
        return;
    }
    if (rom.vendorId != Morva::MorvaDevice::vendorId || rom.productId != Morva::MorvaDevice::productId) {
        MORVA_LOG_WARNING("GUI::MainDialog::OnUpdateFirmware", "Wrong USB ids");
        messageBox(L"This firmware is not intended for your Morva device.", MB_ICONERROR);
        return;
    }
    const std::wstring question = buildFirmwareConfirmationText(rom.version, device.getDeviceInfo().firmwareVersion);
    if (messageBox(question.c_str(), MB_ICONQUESTION | MB_YESNO, L"Confirm Firmware Update") != IDYES) {
        return;
    }
    FirmwareUpdateDialog update(GetHwnd(), device, rom, firmwareThreadStarter);
    update.DoModal(GetHwnd());
    update.join();
    if (update.hasSucceeded()) {
        messageBox(L"Firmware update succeeded.", MB_ICONINFORMATION);
    } else {
        MORVA_LOG_WARNING("GUI::MainDialog::OnUpdateFirmware", "Firmware update failed");
        messageBox(L"Firmware update failed.", MB_ICONERROR);
    }
}

// --- profile folders ---

void MainDialog::OnImportProfiles() {
    BusyScope busyScope(busy);
    if (importProfiles(GetHwnd()) > 0) {
        sourceProfiles.readAllProfiles();
        sourceProfiles.select(nullptr, true);
        OnComboSourceProfile();
    }
}

void MainDialog::exploreUserSourceProfiles() {
    GUI::exploreUserSourceProfiles();
}

void MainDialog::exploreUserMorvaProfiles() {
    GUI::exploreUserMorvaProfiles();
}

}  // namespace GUI
