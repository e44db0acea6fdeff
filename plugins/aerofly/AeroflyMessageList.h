#pragma once

#include <cstdint>
#include <vector>

#include "core/records/AeroflyMessage.h"

namespace Plugin::Aerofly {

// The messages of one update, read from the host's byte stream. Kept from update to update,
// so that its storage is reused.
class AeroflyMessageList {
public:
    // Replaces the list with the stream's messages in stream order: as many as the host
    // announced, but only those whose head lies inside the stream's size.
    void read(const std::uint8_t* stream, std::uint32_t size, std::uint32_t count);
    const std::vector<AeroflyMessage>& messages() const { return list; }

    // The message at position, advanced past it; false, with nothing read, when its head
    // does not fit inside the stream from there. A payload is taken only from inside the
    // stream (the rest reads zero). A message of 64 bytes or more is stepped over by its
    // size; a shorter one, whose size cannot be right, by a head and a full payload.
    static bool readExternalMessage(const std::uint8_t* stream, std::uint32_t size, std::uint32_t& position,
                                    AeroflyMessage& message);

private:
    std::vector<AeroflyMessage> list;
};

}  // namespace Plugin::Aerofly
