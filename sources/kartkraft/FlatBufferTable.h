#pragma once

#include <cstddef>
#include <cstdint>

#include "sources/udp/ByteReader.h"

namespace Source::KK {

// One table of a little-endian FlatBuffers message, read through ByteReader within the
// received length. A table starts with a signed offset to its vtable (which may lie before
// or after the table); the vtable starts with its own size in bytes, then the table's size,
// then one 16-bit entry per field. Every position is worked out in 64 bits and checked
// against the length before it is read; nothing read from the message drives a loop.
class FlatBufferTable {
public:
    // The root table of a message; not usable when an offset leads outside it.
    static FlatBufferTable root(ByteReader& reader);

    // False when the table or its vtable head lies outside the message.
    bool isUsable() const { return usable; }
    std::uint16_t vtableSize() const { return vtableBytes; }

    enum class Field {
        Absent,   // no entry for it: the field holds its default
        Present,  // read
        Outside,  // the entry points outside the message
    };

    // Field k as a 32-bit float; value is left as it was unless the field is present.
    Field readFloat(std::uint32_t k, float& value) const;
    // Field k as a reference to another table.
    Field readTable(std::uint32_t k, FlatBufferTable& table) const;

private:
    FlatBufferTable(ByteReader& reader, std::int64_t position);

    // Where field k's value lies, if the vtable holds a non-zero entry for it.
    Field fieldPosition(std::uint32_t k, std::size_t valueSize, std::int64_t& position) const;
    bool fits(std::int64_t position, std::size_t count) const;

    ByteReader* reader;
    std::int64_t tablePosition = 0;
    std::int64_t vtablePosition = 0;
    std::uint16_t vtableBytes = 0;
    bool usable = false;
};

}  // namespace Source::KK
