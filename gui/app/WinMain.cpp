#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "core/exception/ExceptionHandlers.h"
#include "core/log/Log.h"
#include "core/log/LoggerFile.h"
#include "core/win32/CGdiPlusBitmapResource.h"
#include "core/win32/GdiPlus.h"
#include "core/win32/SplashWnd.h"
#include "gui/app/MorvaApp.h"
#include "gui/main/CommandLine.h"
#include "resources/manager/ResourceIds.h"

namespace {

void showSplash() {
    core::win32::CGdiPlusBitmapResource picture;
    if (!picture.load(IDR_SPLASH_GIF)) {
        MORVA_LOG_WARNING("wWinMain", "Splashscreen bitmap loading failed");
        return;
    }
    core::win32::SplashWnd splash;
    splash.setImage(picture.getBitmap());
    splash.show();
    Sleep(1500);
    splash.hide();
}

// The elements of the command-line text (which does not hold the program path).
std::vector<std::wstring> splitCommandLine(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments;
    // An empty text would give the program's path.
    if (commandLine == nullptr || commandLine[0] == L'\0') {
        return arguments;
    }
    int count = 0;
    wchar_t** elements = CommandLineToArgvW(commandLine, &count);
    if (elements == nullptr) {
        return arguments;
    }
    for (int i = 0; i < count; ++i) {
        arguments.emplace_back(elements[i]);
    }
    LocalFree(elements);
    return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, wchar_t* commandLine, int /*show*/) {
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    timeBeginPeriod(1);
    core::log::setLogger(new core::log::LoggerFile("Morva.log"));
    core::exception::installExceptionHandlers();

    Gdiplus::GdiplusStartupInput gdiplusInput;
    gdiplusInput.GdiplusVersion = 1;
    gdiplusInput.DebugEventCallback = nullptr;
    gdiplusInput.SuppressBackgroundThread = TRUE;
    Gdiplus::GdiplusStartupOutput gdiplusOutput;
    ULONG_PTR gdiplusToken = 0;
    ULONG_PTR hookToken = 0;
    const bool gdiplusStarted = Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, &gdiplusOutput) == Gdiplus::Ok;
    if (gdiplusStarted) {
        gdiplusOutput.NotificationHook(&hookToken);
    }

    InitCommonControls();
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    showSplash();

    const CommandLineOptions options = parseCommandLineOptions(splitCommandLine(commandLine));

    auto app = std::make_unique<MorvaApp>(options.start, options.virtualDevice);
    const int exitCode = app->Run();

    if (gdiplusStarted) {
        gdiplusOutput.NotificationUnhook(hookToken);
        Gdiplus::GdiplusShutdown(gdiplusToken);
    }
    app.reset();
    return exitCode;
}
