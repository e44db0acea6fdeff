#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "tests/helpers/explorer64/FakeGameWidth.h"
#include "tests/support/BackgroundChild.h"

namespace testsupport {

// The file versions a running fake memory game carries: those the sources require
// ("SHIFT.exe" and "SHIFT2U.exe" 1.0.2.0, Scania 1.6.1, Gas Guzzlers 1.8.0.0, NoLimits
// 1.8.0.2; 1.2.3.4 for the others), or 1.2.3.4 for every game.
enum class FakeGameVersions { Supported, Unsupported };

// FakeMemoryGame running under a game's executable name beside its fake "Engine.dll". Its
// main module is at 0x400000 and its data, zero at start, spans the games' fixed addresses
// and main-module offsets; the test writes the games' pointers and values into it.
class FakeMemoryGameProcess {
public:
    static constexpr std::uint32_t imageBase = 0x400000;

    // The 64-bit build of the fake exists with the supported versions only. The game ends
    // itself after lifeSeconds, should the test not end it.
    FakeMemoryGameProcess(const std::wstring& executableName, FakeGameVersions versions = FakeGameVersions::Supported,
                          FakeGameWidth width = FakeGameWidth::Native, int lifeSeconds = 60);

    // Running, with "Engine.dll" loaded.
    bool ready() const { return engine != 0; }
    unsigned long processId() const { return process->processId(); }
    // The base of "Engine.dll" in the game.
    std::uint32_t engineBase() const { return engine; }

    // Room for the objects a test places in the game, above every address the games use;
    // each call gives a fresh, zeroed block.
    std::uint32_t allocate(std::size_t size);

    bool write(std::uint32_t address, const void* data, std::size_t size);
    template <typename T>
    bool put(std::uint32_t address, const T& value) {
        return write(address, &value, sizeof value);
    }
    bool putFloats(std::uint32_t address, std::initializer_list<float> values);
    bool read(std::uint32_t address, void* data, std::size_t size);

    // Ends the game, as when the user quits it.
    void end();
    bool isRunning() { return process->isRunning(); }

private:
    std::unique_ptr<BackgroundChild> process;
    std::uint32_t engine = 0;
    std::uint32_t nextFree;
};

}  // namespace testsupport
