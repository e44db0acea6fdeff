#pragma once

#include <cstdint>

namespace Source::ProcessMemory {

// The time a memory-reading source measures its waits with: the program's clock in
// seconds, at the counter frequency read when the source was made.
class SourceClock {
public:
    SourceClock();
    double now() const;

private:
    std::int64_t frequency;
};

}  // namespace Source::ProcessMemory
