#pragma once

#include <cstdint>
#include <string>

#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"

namespace core::memory {

// The main program's end of a helper's two channels: a command written on base + "1", its
// reply read on base + "2". One command is outstanding at a time.
class CommandClient {
public:
    static constexpr unsigned bufferBytes = 2048;

    CommandClient() = default;
    CommandClient(const CommandClient&) = delete;
    CommandClient& operator=(const CommandClient&) = delete;

    // Opens the writer, then the reader; a failure is logged ("Failed to init Writer" or
    // "Failed to init Reader", at location) and closes both.
    bool open(const std::wstring& base, const char* location);
    void close();
    bool isOpen() const { return writer.isOpen() && reader.isOpen(); }

    // Writes the command and reads a reply of at most replyLimit bytes into the reply
    // buffer, zeroed first: the reply's length, or -1 after a warning at location ("Error
    // writing command: " or "Error reading result: " and the channel's code). Without
    // an open channel: -1, silently.
    int exchange(const char* location, const void* command, unsigned commandLength, unsigned replyLimit);
    // The reply's code is expected; otherwise "Wrong result received: " and the code.
    bool expectCode(const char* location, std::int32_t expected) const;

    const unsigned char* reply() const { return replyBuffer; }

private:
    SyncSharedMemoryWriter writer;
    alignas(8) unsigned char commandBuffer[bufferBytes] = {};
    SyncSharedMemoryReader reader;
    alignas(8) unsigned char replyBuffer[bufferBytes] = {};
};

}  // namespace core::memory
