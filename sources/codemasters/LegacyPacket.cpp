#include "sources/codemasters/LegacyPacket.h"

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

}  // namespace Source::CodeMasters
