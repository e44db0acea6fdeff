#pragma once

// The wire format between the main program and MorvaExplorer64: one request on the channel
// base + "1", one reply on base + "2", each beginning with the command code. Little-endian,
// UTF-16 names; the same layout in the 32-bit main program and the 64-bit helper.

#include <cstddef>
#include <cstdint>

enum RemoteProcessExplorer64Command : std::int32_t {
    CONNECT_PROCESS = 0,
    DISCONNECT_PROCESS = 1,
    READ_MULTIPLE_LEVEL_MEMORY = 2,
};

namespace RemoteProcessExplorer64Limits {
constexpr int maxLevels = 6;
// A reply of size + 15 bytes must fit into one block of the 64-bit helper's writer.
constexpr int maxReadSize = 2025;
constexpr unsigned processNameChars = 260;
constexpr unsigned moduleNameChars = 32;
}  // namespace RemoteProcessExplorer64Limits

struct ConnectProcessRequest {
    std::int32_t code;
    wchar_t processName[RemoteProcessExplorer64Limits::processNameChars];
    std::uint8_t reserved[4];
};
static_assert(sizeof(wchar_t) == 2, "names travel as UTF-16");
static_assert(sizeof(ConnectProcessRequest) == 528, "CONNECT_PROCESS request");
static_assert(offsetof(ConnectProcessRequest, processName) == 4, "CONNECT_PROCESS request");

struct ConnectProcessReply {
    std::int32_t code;
    std::uint8_t ok;
    std::uint8_t reserved1[3];
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
    std::uint8_t is64;
    std::uint8_t reserved2[7];
};
static_assert(sizeof(ConnectProcessReply) == 24, "CONNECT_PROCESS reply");
static_assert(offsetof(ConnectProcessReply, fileVersionMS) == 8 && offsetof(ConnectProcessReply, is64) == 16,
              "CONNECT_PROCESS reply");

// The request and the reply of DISCONNECT_PROCESS.
struct DisconnectProcessMessage {
    std::int32_t code;
    std::uint8_t reserved[4];
};
static_assert(sizeof(DisconnectProcessMessage) == 8, "DISCONNECT_PROCESS message");

struct ReadMultipleLevelMemoryRequest {
    std::int32_t code;
    std::int32_t size;
    std::int32_t levels;
    wchar_t moduleName[RemoteProcessExplorer64Limits::moduleNameChars];
    std::uint8_t reserved[4];
    std::int64_t offsets[RemoteProcessExplorer64Limits::maxLevels + 1];
};
static_assert(sizeof(ReadMultipleLevelMemoryRequest) == 136, "READ_MULTIPLE_LEVEL_MEMORY request");
static_assert(offsetof(ReadMultipleLevelMemoryRequest, moduleName) == 12 &&
                  offsetof(ReadMultipleLevelMemoryRequest, offsets) == 80,
              "READ_MULTIPLE_LEVEL_MEMORY request");

// Sent as replyHeaderBytes + size + 3 bytes (size + 15).
struct ReadMultipleLevelMemoryReply {
    static constexpr unsigned replyHeaderBytes = 12;
    static constexpr unsigned trailingBytes = 3;

    std::int32_t code;
    std::uint8_t ok;
    std::uint8_t reserved[3];
    std::int32_t size;
    std::uint8_t data[RemoteProcessExplorer64Limits::maxReadSize + trailingBytes];

    static unsigned blockLength(int size) { return replyHeaderBytes + static_cast<unsigned>(size) + trailingBytes; }
};
static_assert(offsetof(ReadMultipleLevelMemoryReply, data) == ReadMultipleLevelMemoryReply::replyHeaderBytes,
              "READ_MULTIPLE_LEVEL_MEMORY reply");
static_assert(sizeof(ReadMultipleLevelMemoryReply) == 2040, "READ_MULTIPLE_LEVEL_MEMORY reply, largest");
