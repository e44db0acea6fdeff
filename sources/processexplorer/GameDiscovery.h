#pragma once

#include <cstdint>

namespace Source::ProcessMemory {

// When a memory-reading source found its game, on the program's clock at the counter
// frequency read when the source was made. A game found for the first time is read only
// once it has had its settling time.
class GameDiscovery {
public:
    explicit GameDiscovery(double settleSeconds);

    // The game was found now.
    void found() { foundAt = now(); }
    // No game is held any more.
    void forget() { foundAt = none; }
    bool isFound() const { return foundAt != none; }
    // Found, and the settling time has passed since.
    bool settled() const { return isFound() && foundAt + settleSeconds <= now(); }
    // The clock in seconds.
    double now() const;

private:
    static constexpr double none = -1.0;

    double settleSeconds;
    std::int64_t frequency;
    double foundAt = none;
};

}  // namespace Source::ProcessMemory
