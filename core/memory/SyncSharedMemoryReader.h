#pragma once

#include "core/memory/SyncSharedMemory.h"

namespace core::memory {

// The reading end of a channel; see SyncSharedMemory.
class SyncSharedMemoryReader : public SyncSharedMemory {
public:
    struct ReadResult {
        unsigned length;
        int code;
    };

    // Creates or opens the channel's objects and takes the reader's mutex; a second
    // reader on the same name fails with "Another Reader already exists".
    bool openMemory(const wchar_t* base) override;
    // Takes one block out of the channel: {length, 0}, or {0, code} with -1 time-out, -3 no
    // writer or it has gone, -4 block longer than the buffer or than the mapping can hold
    // (the block is dropped and freed), -5 wait failed, -6 not open.
    ReadResult readMemory(void* buffer, unsigned bufferSize);
};

}  // namespace core::memory
