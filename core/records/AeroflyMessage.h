#pragma once

#include <cstddef>
#include <cstdint>

// One message of Aerofly FS 2's per-frame message stream as the plug-in holds it: the
// message's 64-byte head copied unchanged, then a 64-byte payload area that is zero where
// the message brought fewer bytes. Little-endian; only the named head fields are read.
#pragma pack(push, 1)
struct AeroflyMessage {
    static constexpr std::size_t headSize = 64;
    static constexpr std::size_t payloadSize = 64;
    // Value types of the name message.
    static constexpr std::uint8_t wideString = 6;
    static constexpr std::uint8_t narrowString = 7;
    // Set in flags when the value is a vector of three doubles.
    static constexpr std::uint64_t vectorFlag = 0x40000;

    std::uint8_t unread0[2];
    std::uint16_t size;  // the message's length in bytes, head included
    std::uint8_t unread4[12];
    std::uint64_t identifier;
    std::uint8_t unread24;
    std::uint8_t valueType;
    std::uint8_t unread26[30];
    std::uint64_t flags;
    // A scalar is one double at 0, a vector three doubles at 0, 8 and 16, a string its
    // characters from 0.
    std::uint8_t payload[payloadSize];
};
#pragma pack(pop)

static_assert(sizeof(AeroflyMessage) == AeroflyMessage::headSize + AeroflyMessage::payloadSize,
              "AeroflyMessage is a 128-byte head and payload");
static_assert(offsetof(AeroflyMessage, size) == 2);
static_assert(offsetof(AeroflyMessage, identifier) == 16);
static_assert(offsetof(AeroflyMessage, valueType) == 25);
static_assert(offsetof(AeroflyMessage, flags) == 56);
static_assert(offsetof(AeroflyMessage, payload) == AeroflyMessage::headSize);
