#include "plugins/kartracingpro/KartDataCopy.h"

#include <cstring>

namespace Plugin::KartRacingPro {

void KartDataCopy::copy(const void* block, int blockSize) {
    if (block == nullptr || blockSize <= 0) {
        return;
    }
    const std::size_t n = static_cast<std::size_t>(blockSize) < size ? static_cast<std::size_t>(blockSize) : size;
    std::memcpy(buffer, block, n);
    std::memset(buffer + n, 0, size - n);
}

}  // namespace Plugin::KartRacingPro
