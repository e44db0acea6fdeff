#pragma once

#include <map>
#include <memory>
#include <string>

#include "tests/helpers/explorer64/FakeGameWidth.h"
#include "tests/support/BackgroundChild.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// FakeGame.exe running in a folder of its own, with the module-relative addresses it
// reported: gameValues, chain0 to chain5 (the pointer of each link), broken, wild,
// engineNode, and the module bases gameBase and engineBase.
class FakeGameProcess {
public:
    explicit FakeGameProcess(FakeGameWidth width = FakeGameWidth::Native);
    bool ready() const { return !layout.empty(); }
    // Why the game is not ready: it did not start (with the error), it ended (with its exit
    // code: 2 when FakeEngine.dll did not load at its fixed base), or no layout came in time.
    const std::string& failure() const { return why; }
    long long at(const std::string& key) const;
    BackgroundChild& child() { return *process; }

private:
    TempFolder folder;
    std::unique_ptr<BackgroundChild> process;
    std::map<std::string, long long> layout;
    std::string why;
};

std::wstring widen(const std::string& text);

// How many handles the process holds, from the system's handle table (-1 when it cannot
// be read). GetProcessHandleCount gives 0 under wine.
int handleCount(unsigned long processId);

}  // namespace testsupport
