#include "core/memory/SyncSharedMemoryWriter.h"

#include <cstring>

namespace core::memory {

bool SyncSharedMemoryWriter::openMemory(const wchar_t* base) {
    static const OpenTexts texts{"core::memory::SyncSharedMemoryWriter::openMemory", "This writer is already open",
                                 "Unable to create Mutex", "Another Writer already exists"};
    return openEnd(base, texts, false);
}

int SyncSharedMemoryWriter::writeMemory(const void* data, unsigned length) {
    if (!open) {
        return RESULT_NOT_OPEN;
    }
    if (!fitsInBlock(length, mappingSize, sizeof(std::size_t))) {
        return RESULT_SIZE;
    }
    if (!openPeerMutex(readerMutex, readerMutexName)) {
        return RESULT_READER_GONE;
    }
    const int waited = waitForEventOrPeer(emptyEvent.get(), readerMutex.get());
    if (waited == 1) {
        return RESULT_READER_GONE;
    }
    if (waited != 0) {
        return waited;
    }
    std::memcpy(view.data(), &length, lengthBytes);
    if (length > 0) {
        std::memcpy(view.data() + lengthBytes, data, length);
    }
    SetEvent(fullEvent.get());
    return RESULT_OK;
}

}  // namespace core::memory
