#pragma once

#include <cstdint>

namespace Source::ProcessExplorer {

// What a connect reports of a game process, for the source to compare with the game
// versions it supports.
struct ProcessInfo {
    std::uint32_t fileVersionMS = 0;  // file version of the game's executable, 0 when unknown
    std::uint32_t fileVersionLS = 0;
    bool is64 = false;  // reached through MorvaExplorer64
};

}  // namespace Source::ProcessExplorer
