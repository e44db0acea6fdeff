#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Source::ProcessExplorer {

// What a connect reports of a game process, for the source to compare with the game
// versions it supports.
struct ProcessInfo {
    std::uint32_t fileVersionMS = 0;  // file version of the game's executable, 0 when unknown
    std::uint32_t fileVersionLS = 0;
    bool is64 = false;  // reached through MorvaExplorer64
    // When MorvaExplorer64 could not start: the programs of its name from other folders that
    // run, one of which may hold its channel.
    std::vector<std::wstring> otherHelpers;
};

}  // namespace Source::ProcessExplorer
