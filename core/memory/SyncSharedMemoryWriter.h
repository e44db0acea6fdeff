#pragma once

#include "core/memory/SyncSharedMemory.h"

namespace core::memory {

// The writing end of a channel; see SyncSharedMemory.
class SyncSharedMemoryWriter : public SyncSharedMemory {
public:
    // Creates or opens the channel's objects and takes the writer's mutex; a second
    // writer on the same name fails with "Another Writer already exists".
    bool openMemory(const wchar_t* base) override;
    // Puts one block into the channel once the reader has taken the previous one:
    // 0, -1 time-out, -2 no reader or it has gone, -4 too long, -5 wait failed, -6 not open.
    int writeMemory(const void* data, unsigned length);
};

}  // namespace core::memory
