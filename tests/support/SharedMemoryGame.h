#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/HostProcess.h"

namespace testsupport {

// A fake game for the sources that read a mapping the game creates itself: the 64-bit
// program shared_memory_game.exe (tests/support/SharedMemoryGame.cpp), started in its own
// folder and driven over pipes. Each call answers "ok", "error <code>" (a Windows error
// code; 87 for bad arguments or a name this game has already made, 1168 for a name it has
// not, 183 for an object another process already made) or "" once the game has gone.
// Names may hold blanks, as some games' do.
class SharedMemoryGame {
public:
    SharedMemoryGame() : process(programPath(), L"", folderOf(programPath()), "exit") {}

    bool started() const { return process.started(); }

    // A mapping of size bytes on the paging file, mapped whole by the game.
    std::string map(const std::wstring& name, std::size_t size) {
        return command("map " + nameWord(name) + " " + std::to_string(size));
    }
    std::string write(const std::wstring& name, std::size_t offset, const std::vector<unsigned char>& bytes) {
        std::string hex;
        char pair[3];
        for (unsigned char byte : bytes) {
            std::snprintf(pair, sizeof pair, "%02x", byte);
            hex += pair;
        }
        return command("write " + nameWord(name) + " " + std::to_string(offset) + " " + hex);
    }
    std::string unmap(const std::wstring& name) { return command("unmap " + nameWord(name)); }
    // A named mutex, owned by the game's thread or not.
    std::string mutex(const std::wstring& name, bool owned) {
        return command("mutex " + nameWord(name) + (owned ? " owned" : " free"));
    }
    std::string release(const std::wstring& name) { return command("release " + nameWord(name)); }
    std::string closeMutex(const std::wstring& name) { return command("closemutex " + nameWord(name)); }
    // The game's own zero wait on its mutex: "ok" when it took the mutex, "error 258" while
    // another thread holds it.
    std::string wait(const std::wstring& name) { return command("wait " + nameWord(name)); }
    // An auto-reset event, not signalled.
    std::string event(const std::wstring& name) { return command("event " + nameWord(name)); }
    std::string signal(const std::wstring& name) { return command("signal " + nameWord(name)); }

    std::string command(const std::string& line) { return process.command(line); }
    // Ends the game at once, as a crash would: its mutexes are abandoned.
    void kill() { process.kill(); }

    // Beside the tests, never beside the deliverables.
    static std::wstring programPath() { return executableFolder() + L"shared_memory_game.exe"; }

private:
    static std::string folderOf(const std::wstring& path) {
        const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
        return utf8(folder);
    }
    // A name as one word of a command line: %20 for a blank, %25 for a percent sign.
    static std::string nameWord(const std::wstring& text) {
        std::string word;
        for (char c : utf8(text)) {
            word += c == ' ' ? "%20" : c == '%' ? "%25" : std::string(1, c);
        }
        return word;
    }
    static std::string utf8(const std::wstring& text) {
        const int n =
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        std::string result(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), n, nullptr, nullptr);
        return result;
    }

    HostProcess process;
};

}  // namespace testsupport
