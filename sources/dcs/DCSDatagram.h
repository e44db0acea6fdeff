#pragma once

#include <cstddef>
#include <cstdint>

#include "sources/dcs/DCSRecord.h"

namespace Source::DCS {

// Reads the text of one datagram: exactly 20 numbers separated by blanks and semicolons.
// False (record unchanged) for another count, for a token that does not start with a
// number, and for one that is not finite or lies beyond the float range. A token with
// letters after its number is read as that number.
bool parseDCSDatagram(const std::uint8_t* data, std::size_t size, DCSRecord& record);

}  // namespace Source::DCS
