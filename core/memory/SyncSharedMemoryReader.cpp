#include "core/memory/SyncSharedMemoryReader.h"

#include <cstring>

namespace core::memory {

bool SyncSharedMemoryReader::openMemory(const wchar_t* base) {
    static const OpenTexts texts{"core::memory::SyncSharedMemoryReader::openMemory", "This reader is already open",
                                 "Unable to create mutex", "Another Reader already exists"};
    return openEnd(base, texts, true);
}

SyncSharedMemoryReader::ReadResult SyncSharedMemoryReader::readMemory(void* buffer, unsigned bufferSize) {
    if (!open) {
        return {0, RESULT_NOT_OPEN};
    }
    if (!openPeerMutex(writerMutex, writerMutexName)) {
        return {0, RESULT_WRITER_GONE};
    }
    const int waited = waitForEventOrPeer(fullEvent.get(), writerMutex.get());
    if (waited == 1) {
        return {0, RESULT_WRITER_GONE};
    }
    if (waited != 0) {
        return {0, waited};
    }
    unsigned length = 0;
    std::memcpy(&length, view.data(), lengthBytes);
    // The length word comes from another process: never copy past the mapping or the
    // buffer, and free the block so that the writer is not left waiting.
    if (length > mappingSize - lengthBytes || length > bufferSize) {
        SetEvent(emptyEvent.get());
        return {0, RESULT_SIZE};
    }
    if (length > 0) {
        std::memcpy(buffer, view.data() + lengthBytes, length);
    }
    SetEvent(emptyEvent.get());
    return {length, RESULT_OK};
}

}  // namespace core::memory
