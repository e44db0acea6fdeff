#include "sources/kartkraft/FlatBufferTable.h"

namespace Source::KK {

namespace {

// The smallest vtable: its own size and the table's size.
constexpr std::uint16_t vtableHead = 4;

}  // namespace

FlatBufferTable FlatBufferTable::root(ByteReader& reader) {
    if (!reader.has(0, 4))
        return FlatBufferTable(reader, -1);
    return FlatBufferTable(reader, static_cast<std::int64_t>(reader.u32(0)));
}

FlatBufferTable::FlatBufferTable(ByteReader& byteReader, std::int64_t position) : reader(&byteReader) {
    if (!fits(position, 4))
        return;
    tablePosition = position;
    vtablePosition = position - static_cast<std::int64_t>(reader->i32(static_cast<std::size_t>(position)));
    if (!fits(vtablePosition, 2))
        return;
    vtableBytes = reader->u16(static_cast<std::size_t>(vtablePosition));
    usable = true;
}

bool FlatBufferTable::fits(std::int64_t position, std::size_t count) const {
    return position >= 0 && static_cast<std::uint64_t>(position) <= SIZE_MAX &&
           reader->has(static_cast<std::size_t>(position), count);
}

FlatBufferTable::Field FlatBufferTable::fieldPosition(std::uint32_t k, std::size_t valueSize,
                                                      std::int64_t& position) const {
    if (!usable)
        return Field::Outside;
    // The entry must lie wholly inside a vtable that holds at least its head.
    const std::int64_t entryOffset = vtableHead + 2 * static_cast<std::int64_t>(k);
    if (vtableBytes < vtableHead || entryOffset + 2 > vtableBytes)
        return Field::Absent;
    const std::int64_t entryPosition = vtablePosition + entryOffset;
    if (!fits(entryPosition, 2))
        return Field::Outside;
    const std::uint16_t entry = reader->u16(static_cast<std::size_t>(entryPosition));
    if (entry == 0)
        return Field::Absent;
    position = tablePosition + entry;
    return fits(position, valueSize) ? Field::Present : Field::Outside;
}

FlatBufferTable::Field FlatBufferTable::readFloat(std::uint32_t k, float& value) const {
    std::int64_t position = 0;
    const Field field = fieldPosition(k, 4, position);
    if (field == Field::Present)
        value = reader->f32(static_cast<std::size_t>(position));
    return field;
}

FlatBufferTable::Field FlatBufferTable::readTable(std::uint32_t k, FlatBufferTable& table) const {
    std::int64_t position = 0;
    const Field field = fieldPosition(k, 4, position);
    if (field != Field::Present)
        return field;
    FlatBufferTable target(*reader,
                           position + static_cast<std::int64_t>(reader->u32(static_cast<std::size_t>(position))));
    if (!target.isUsable())
        return Field::Outside;
    table = target;
    return Field::Present;
}

}  // namespace Source::KK
