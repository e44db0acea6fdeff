#pragma once

#include <string>
#include <vector>

namespace Source {

// Starting and ending one of the helper programs that this program runs beside it. The
// helper is the copy in the folder of this program's executable (a test may set another
// path); it is started by that full path, never looked up in the current folder, and only
// processes at that path are ended.
class HelperProcess {
public:
    struct Texts {
        // Logged with the system's error code when the helper cannot be started or ends at once.
        const char* startLocation;
        const char* startFailed;
        // Logged while ending a helper.
        const char* endLocation;
        const char* openFailed;
        const char* didNotEnd;
    };

    // How long a started helper must stay alive before its channel is opened.
    static constexpr unsigned long startMs = 3000;
    // How long a helper gets to end after WM_QUIT, and again after it is terminated.
    static constexpr unsigned long endMs = 5000;

    // arguments follow the quoted path on the command line (empty: none).
    HelperProcess(const wchar_t* fileName, const std::wstring& arguments, const Texts& texts);

    // An empty path restores the copy beside the executable.
    void setExecutablePath(const std::wstring& path);
    std::wstring executablePath() const;

    // Starts the helper and waits until it has run for startMs; false, logged, when it could
    // not start or ended before.
    bool start() const;
    // Ends every running copy of the helper: asked to quit, terminated when it does not end
    // in time. Returns within twice endMs for each copy.
    void endRunning() const;
    // The full paths of the running programs with the helper's file name that are not our
    // copy, where their path can be read. Such a program may hold the helper's fixed
    // channel names, and ours then ends at once; it is never ended from here.
    std::vector<std::wstring> otherCopies() const;

private:
    std::wstring fileName;
    std::wstring arguments;
    Texts texts;
    std::wstring pathOverride;
};

}  // namespace Source
