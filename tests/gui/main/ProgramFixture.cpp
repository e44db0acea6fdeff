/*
 * Builds the whole application inside the test process and drives it through its windows and
 * messages. The member order of Program matters: the private current user is created before the
 * application and destroyed after it, so the prepare hook and the program only see the private
 * registry. When steadySource is set, the constructor swaps the dialog's thread starter before
 * InitInstance so that every run gets a source that never fails. The wait helpers pump messages
 * until the dialog's state and its list or button text agree. The free helpers seed registry
 * values that are read at start-up, or inject keys through the system input queue.
 */
#include "tests/gui/main/ProgramFixture.h"

#include <algorithm>

#include "core/matrix/GPVector3.h"
#include "gui/profiles/ProfileRegistry.h"
#include "resources/manager/ResourceIds.h"
#include "sources/interface/SourceDevice.h"
#include "tests/gui/harness/GuiDriver.h"

namespace maintest {

namespace {

// Every call succeeds, and each output is the same valid, unheld record with 0.5 on the
// trajectory's first axis.
class SteadySource : public Source::SourceDevice {
public:
    explicit SteadySource(Source::SourceDeviceLogger* logger) : SourceDevice(logger) {}
    bool init(const Source::Profile::SourceProfile_1&) override { return true; }
    bool connect() override { return true; }
    void disconnect() override {}
    bool isConnected() const override { return true; }
    bool getOutput(Source::SourceOutput& output) override {
        output.trajectory = core::matrix::GPVector3(0.5f, 0.0f, 0.0f);
        output.valid = true;
        output.hold = false;
        return true;
    }
};

}  // namespace

bool startWithSteadySource(Dispatcher::DispatcherThread& thread) {
    // The int argument is ignored, so whichever source is selected, the run gets a SteadySource.
    thread.setSourceFactory([](int, Source::SourceDeviceLogger* logger) {
        return core::util::SharedPointer<Source::SourceDevice>(new SteadySource(logger));
    });
    return GUI::MainDialog::startTimeCritical(thread);
}

Program::Program(Options options) : user(new guitest::PrivateCurrentUser()) {
    if (options.prepare) {
        options.prepare();
    }
    // This has to come before setThreadStarter, because dialog() reaches the dialog through
    // application.
    application.reset(new MorvaApp(options.start, options.virtualSeat));
    if (options.steadySource) {
        dialog().setThreadStarter(&startWithSteadySource);
    }
    application->InitInstance();
}

Program::~Program() {
    // Destroys the frame while the application object still exists; only then is the application
    // freed.
    close();
    application.reset();
    // The frame's end posts WM_QUIT; it must not reach the next test's loop.
    MSG msg;
    // Removes every pending message for this thread, not only WM_QUIT.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

void Program::close() {
    // The guard lets close run twice, once from a test and again from the destructor.
    if (IsWindow(frame())) {
        DestroyWindow(frame());
    }
}

std::vector<std::wstring> Program::seatLines() {
    return guitest::listBoxItems(control(GUI::MainDialog::seatMessages));
}

std::vector<std::wstring> Program::sourceLines() {
    return guitest::listBoxItems(control(GUI::MainDialog::sourceMessages));
}

std::wstring Program::startButtonText() {
    return guitest::windowText(control(GUI::MainDialog::startButton));
}

void Program::command(UINT id) {
    // A high word of 0 marks the command as coming from a menu rather than an accelerator or a
    // control.
    SendMessageW(frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

GUI::DisplayForcesDialog* Program::showForces() {
    command(ID_VIEW_FORCES);
    return dialog().getForcesWindow();
}

bool Program::startRun() {
    guitest::clickButton(dialog().GetHwnd(), GUI::MainDialog::startButton);
    return waitRunning();
}

bool Program::waitRunning(DWORD timeoutMs) {
    return guitest::pumpUntil([&] { return dialog().isRunning() && startButtonText() == L"Stop"; }, timeoutMs);
}

bool Program::waitStopped(DWORD timeoutMs) {
    return guitest::pumpUntil(
        [&] {
            const auto seat = seatLines();
            const auto source = sourceLines();
            // Emptiness is checked first because back() on an empty vector is undefined.
            return !dialog().isRunning() && !seat.empty() && seat.back() == L"Stopped." && !source.empty() &&
                   source.back() == L"Stopped.";
        },
        timeoutMs);
}

bool contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void rememberSource(DWORD source) {
    guitest::writeRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"Source", REG_DWORD, &source,
                                sizeof(source));
}

void rememberUserSourceProfile(DWORD source, const std::wstring& name) {
    // A name "Custom" is stored as "# Custom".
    const std::wstring text = L"# " + name;
    guitest::writeRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey,
                                L"SourceProfileForSource" + std::to_wstring(source), REG_SZ, text.data(),
                                static_cast<DWORD>(text.size() * sizeof(wchar_t)));
}

void pressCtrlAlt(WORD key) {
    // Slots 0 to 2 press Ctrl, Alt, key, and slots 5 to 3 mirror them as key-ups, so the releases
    // go key, Alt, Ctrl.
    INPUT inputs[6] = {};
    const WORD keys[3] = {VK_CONTROL, VK_MENU, key};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[5 - i].type = INPUT_KEYBOARD;
        inputs[5 - i].ki.wVk = keys[i];
        inputs[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(6, inputs, sizeof(INPUT));
}

}  // namespace maintest
