#pragma once

#include <cstdint>
#include <vector>

#include "tests/sources/udp/Datagram.h"

namespace kktest {

// A message built by hand at FlatBuffers' offsets: the root table (its vtable after it)
// refers to a motion table holding fields 0 to 12, whose vtable lies after or before it.
inline testsupport::Datagram handMessage(const float (&field)[13], bool motionVtableAfterTable) {
    constexpr std::size_t motionTableSize = 4 + 4 * 13;
    constexpr std::size_t motionVtableSize = 4 + 2 * 13;
    testsupport::Datagram d(24 + motionTableSize + motionVtableSize + 2);
    const std::size_t motionTable = motionVtableAfterTable ? 24 : 24 + motionVtableSize + 2;
    const std::size_t motionVtable = motionVtableAfterTable ? 24 + motionTableSize : 24;

    d.u32(0, 4);                                            // root table at 4
    d.u32(4, static_cast<std::uint32_t>(4 - 16));           // its vtable at 16, after it
    d.u32(8, static_cast<std::uint32_t>(motionTable - 8));  // field 1: the motion table
    d.u16(16, 8).u16(18, 8).u16(20, 0).u16(22, 4);          // root vtable: field 0 absent, field 1 at +4
    d.u32(motionTable,
          static_cast<std::uint32_t>(static_cast<std::int64_t>(motionTable) - static_cast<std::int64_t>(motionVtable)));
    d.u16(motionVtable, motionVtableSize).u16(motionVtable + 2, motionTableSize);
    for (std::size_t k = 0; k < 13; ++k) {
        d.u16(motionVtable + 4 + 2 * k, static_cast<std::uint16_t>(4 + 4 * k));
        d.f32(motionTable + 4 + 4 * k, field[k]);
    }
    return d;
}

// Where handMessage puts things.
constexpr std::size_t rootVtable = 16;
constexpr std::size_t motionReference = 8;

}  // namespace kktest
