// Stands in for a game that keeps its telemetry in its own memory. It loads FakeEngine.dll,
// writes the module-relative addresses of its chains to "FakeGameLayout.txt" in its
// current folder, and runs for the number of seconds on its command line. Any other
// command line ends it at once with exit code 1.
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "tests/helpers/explorer64/FakeGameData.h"

float gameValues[4] = {1.5f, -2.25f, 3.125f, 100.0f};
// chain[0] -> chain[1] -> ... -> chain[5] -> gameValues: six links.
FakeGameNode chain[6] = {{0, &chain[1]}, {0, &chain[2]}, {0, &chain[3]},
                         {0, &chain[4]}, {0, &chain[5]}, {0, gameValues}};
// broken[0] -> broken[1] -> null.
FakeGameNode broken[2] = {{0, &broken[1]}, {0, nullptr}};
// A link to an address that is never mapped.
FakeGameNode wild = {0, reinterpret_cast<const void*>(std::uintptr_t{0x10})};

namespace {

long long offsetIn(HMODULE module, const void* address) {
    return static_cast<long long>(reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module));
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const int seconds = count == 2 ? _wtoi(arguments[1]) : 0;
    if (seconds <= 0) {
        return 1;
    }
    HMODULE engine = LoadLibraryW(L"FakeEngine.dll");
    if (engine == nullptr) {
        return 2;
    }
    HMODULE game = GetModuleHandleW(nullptr);
    FILE* layout = _wfopen(L"FakeGameLayout.tmp", L"w");
    if (layout == nullptr) {
        return 3;
    }
    std::fprintf(layout, "gameValues %lld\n", offsetIn(game, gameValues));
    for (int i = 0; i < 6; ++i) {
        std::fprintf(layout, "chain%d %lld\n", i, offsetIn(game, &chain[i].next));
    }
    std::fprintf(layout, "broken %lld\n", offsetIn(game, &broken[0].next));
    std::fprintf(layout, "wild %lld\n", offsetIn(game, &wild.next));
    std::fprintf(layout, "engineNode %lld\n",
                 offsetIn(engine, reinterpret_cast<const void*>(GetProcAddress(engine, "engineNode"))) + 8);
    std::fprintf(layout, "gameBase %lld\n", static_cast<long long>(reinterpret_cast<std::uintptr_t>(game)));
    std::fprintf(layout, "engineBase %lld\n", static_cast<long long>(reinterpret_cast<std::uintptr_t>(engine)));
    std::fclose(layout);
    MoveFileW(L"FakeGameLayout.tmp", L"FakeGameLayout.txt");
    Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}
