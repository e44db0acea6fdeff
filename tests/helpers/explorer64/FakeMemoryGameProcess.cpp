#include "tests/helpers/explorer64/FakeMemoryGameProcess.h"

#include <windows.h>

#include <string>
#include <vector>

#include "core/memory/ProcessLookup.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"

namespace testsupport {

namespace {

// Where the tests' own objects go: above the highest main-module offset the games use
// (0xB7D750), below the end of the fake's data (about 0x1407000).
constexpr std::uint32_t freeStart = 0x1000000;
constexpr std::uint32_t freeEnd = 0x1400000;
constexpr DWORD startMs = 10000;
// Where the fake "Engine.dll" is linked, without relocation.
constexpr std::uint32_t engineImageBase = 0x30000000;

// The folder of the copies, relative to the tests' own folder.
std::wstring relativeFolder(FakeGameVersions versions, FakeGameWidth width) {
    return std::wstring(isCopiedFrom64BitBuild(width) ? L"memorygames64\\" : L"memorygames\\") +
           (versions == FakeGameVersions::Supported ? L"supported\\" : L"unsupported\\");
}

}  // namespace

FakeMemoryGameProcess::FakeMemoryGameProcess(const std::wstring& executableName, FakeGameVersions versions,
                                             FakeGameWidth width, int lifeSeconds)
    : nextFree(freeStart) {
    const std::wstring folder = relativeFolder(versions, width);
    process = std::make_unique<BackgroundChild>(folder + executableName, std::to_wstring(lifeSeconds),
                                                executableFolder() + folder);
    // A 32-bit process cannot list the modules of a 64-bit one: there, the library's image
    // header at its fixed base shows that it is loaded.
    const bool listable = !isCopiedFrom64BitBuild(width);
    testsupport::waitUntil(
        [&] {
            char header[2] = {};
            if (listable) {
                engine = static_cast<std::uint32_t>(
                    core::memory::ProcessLookup::findModuleBase(process->processId(), L"Engine.dll"));
            } else if (read(engineImageBase, header, sizeof header) && header[0] == 'M' && header[1] == 'Z') {
                engine = engineImageBase;
            }
            return engine != 0 || !process->isRunning();
        },
        startMs);
}

std::uint32_t FakeMemoryGameProcess::allocate(std::size_t size) {
    const std::uint32_t address = nextFree;
    nextFree += static_cast<std::uint32_t>((size + 15) & ~std::size_t{15});
    if (nextFree > freeEnd) {
        return 0;
    }
    return address;
}

bool FakeMemoryGameProcess::write(std::uint32_t address, const void* data, std::size_t size) {
    SIZE_T written = 0;
    return WriteProcessMemory(process->handle(), reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), data,
                              size, &written) &&
           written == size;
}

bool FakeMemoryGameProcess::read(std::uint32_t address, void* data, std::size_t size) {
    SIZE_T done = 0;
    return ReadProcessMemory(process->handle(), reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)),
                             data, size, &done) &&
           done == size;
}

bool FakeMemoryGameProcess::putFloats(std::uint32_t address, std::initializer_list<float> values) {
    const std::vector<float> floats(values);
    return write(address, floats.data(), floats.size() * sizeof(float));
}

void FakeMemoryGameProcess::end() {
    process->kill();
}

}  // namespace testsupport
