#pragma once

#include <functional>
#include <string>

#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"

namespace core::memory {

// A helper program's end of its two channels: commands read on base + "1", one reply per
// command written on base + "2". The helpers differ only in how they answer.
class CommandServer {
public:
    static constexpr unsigned bufferBytes = 2048;

    // Answers the command of length bytes at command into reply (bufferBytes, zeroed);
    // returns the reply's length, 0 for no reply.
    using Handler = std::function<unsigned(const unsigned char* command, unsigned length, unsigned char* reply)>;

    CommandServer() = default;
    CommandServer(const CommandServer&) = delete;
    CommandServer& operator=(const CommandServer&) = delete;

    // Opens the reader, then the writer; a failure is logged ("Failed to init Reader" or
    // "Failed to init Writer", at location) and closes both.
    bool open(const std::wstring& base, const char* location);
    void close();
    bool isOpen() const { return reader.isOpen() && writer.isOpen(); }

    // Serves at most one command: a time-out, an empty block or an absent main program is no
    // command (the last after a 50 ms pause). A reply that times out or whose reader has gone
    // is dropped. False, after a warning at location, when the read or the write failed
    // otherwise, or when an end is not open (both are then closed): the helper then ends.
    bool serveOne(const char* location, const Handler& handler);

    // Takes every message from the calling thread's queue; true when one of them was
    // WM_QUIT, the main program's way of ending a helper.
    static bool quitPosted();

private:
    SyncSharedMemoryReader reader;
    alignas(8) unsigned char command[bufferBytes] = {};
    SyncSharedMemoryWriter writer;
    alignas(8) unsigned char reply[bufferBytes] = {};
};

}  // namespace core::memory
