#pragma once

#include <cstdint>

namespace Source::FS2020 {

// Whether a block read from the bridge is the reply to a command: exactly the reply's length,
// beginning with the command's code. A reply of another length would be the tail of an
// older one or a stranger's block, and is refused.
struct FS2020Reply {
    enum class Check { ok, wrongLength, wrongCode };

    static Check check(const unsigned char* block, unsigned length, std::int32_t code, unsigned expectedLength,
                       std::int32_t& receivedCode);
};

}  // namespace Source::FS2020
