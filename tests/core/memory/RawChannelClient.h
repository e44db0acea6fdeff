#pragma once

#include <string>
#include <vector>

#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"

namespace testsupport {

struct RawReply {
    int code = 0;  // the channel's write or read result
    std::vector<unsigned char> bytes;
};

// The main program's side of a helper's protocol, spoken raw: a command written on
// base + "1" (tried again for a while as long as the helper's reader is not there), its reply
// read from base + "2". Open it on the thread that uses it.
class RawChannelClient {
public:
    explicit RawChannelClient(const std::wstring& base);

    bool isOpen() const { return opened; }
    RawReply exchange(const void* command, unsigned length);

private:
    core::memory::SyncSharedMemoryWriter commands;
    core::memory::SyncSharedMemoryReader replies;
    bool opened = false;
};

}  // namespace testsupport
