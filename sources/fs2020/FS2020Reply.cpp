#include "sources/fs2020/FS2020Reply.h"

#include <cstring>

namespace Source::FS2020 {

FS2020Reply::Check FS2020Reply::check(const unsigned char* block, unsigned length, std::int32_t code,
                                      unsigned expectedLength, std::int32_t& receivedCode) {
    receivedCode = 0;
    if (block == nullptr || length != expectedLength || length < sizeof receivedCode) {
        return Check::wrongLength;
    }
    std::memcpy(&receivedCode, block, sizeof receivedCode);
    return receivedCode == code ? Check::ok : Check::wrongCode;
}

}  // namespace Source::FS2020
