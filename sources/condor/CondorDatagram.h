#pragma once

#include <cstddef>
#include <cstdint>

#include "sources/condor/CondorRecord.h"

namespace Source::Condor {

// Reads a datagram of "key=value" lines into a fresh record: blanks around the key are
// ignored, the value is the number after the "=" and the rest of the line is skipped.
// Unknown keys and values that are not numbers are ignored. False when a value of a known
// key is not finite or lies beyond the float range: such a datagram is dropped whole.
bool parseCondorDatagram(const std::uint8_t* data, std::size_t size, CondorRecord& record);

}  // namespace Source::Condor
