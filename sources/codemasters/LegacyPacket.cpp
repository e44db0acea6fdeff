#include "sources/codemasters/LegacyPacket.h"

#include <cmath>

#include "sources/udp/ByteReader.h"

namespace Source::CodeMasters {

bool LegacyPacket::read(const std::uint8_t* data, std::size_t length) {
    if (length < size)
        return false;
    ByteReader reader(data, length);
    for (std::size_t i = 0; i < fieldCount; ++i)
        field[i] = reader.f32(4 * i);
    return reader.ok();
}

bool LegacyPacket::isFinite(std::uint64_t extraFields) const {
    if (!std::isfinite(field[Time]))
        return false;
    for (std::size_t i = PositionX; i < PositionX + 3; ++i)
        if (!std::isfinite(field[i]))
            return false;
    for (std::size_t i = VelocityX; i <= ForwardX + 2; ++i)
        if (!std::isfinite(field[i]))
            return false;
    for (std::size_t i = 0; i < fieldCount; ++i)
        if (((extraFields >> i) & 1u) && !std::isfinite(field[i]))
            return false;
    return true;
}

}  // namespace Source::CodeMasters
