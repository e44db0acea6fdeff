#pragma once

#include <windows.h>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"

namespace core::memory {

// One end of a one-way channel between two processes: a 2048-byte named mapping that
// holds one block (a 32-bit length, then the payload), the events base + "EE" (block
// free) and base + "FE" (block full), and one liveness mutex per end, base + "RM" for the
// reader and base + "WM" for the writer. Each end owns its mutex from the thread that
// opened it until that thread ends, so an end is opened on the thread that uses it.
//
// Every named object is created with a descriptor that admits only the user running the
// process, so that no other account can talk into a channel.
class SyncSharedMemory {
public:
    enum Result {
        RESULT_OK = 0,
        RESULT_TIMEOUT = -1,      // 1000 ms without the awaited signal
        RESULT_READER_GONE = -2,  // writer side: no reader, or it has gone
        RESULT_WRITER_GONE = -3,  // reader side: no writer, or it has gone
        RESULT_SIZE = -4,         // block too long, or buffer too small
        RESULT_WAIT_FAILED = -5,
        RESULT_NOT_OPEN = -6,
    };

    static constexpr unsigned maxNameLength = 250;
    static constexpr unsigned mappingBytes = 2048;
    static constexpr unsigned lengthBytes = 4;
    static constexpr DWORD waitMs = 1000;

    SyncSharedMemory();
    virtual ~SyncSharedMemory();
    SyncSharedMemory(const SyncSharedMemory&) = delete;
    SyncSharedMemory& operator=(const SyncSharedMemory&) = delete;

    // Fills the five object names; an empty base or one above 250 characters throws
    // core::exception::StringException("Invalid name").
    void setName(const wchar_t* base);
    virtual bool openMemory(const wchar_t* base) = 0;
    // Unmaps and closes every handle. The end's own mutex stays owned by the opening
    // thread until that thread ends.
    void closeMemory();
    bool isOpen() const { return open; }

    // Whether a writer whose size type has sizeTypeBytes bytes accepts a payload of length
    // bytes in a mapping of mappingSize bytes: 2044 at most for 32-bit, 2040 for 64-bit.
    static bool fitsInBlock(unsigned length, unsigned mappingSize, unsigned sizeTypeBytes);

    const wchar_t* getMappingName() const { return mappingName; }
    const wchar_t* getReaderMutexName() const { return readerMutexName; }
    const wchar_t* getWriterMutexName() const { return writerMutexName; }

protected:
    struct OpenTexts {
        const char* location;
        const char* alreadyOpen;
        const char* mutexFailed;
        const char* anotherExists;
    };
    // The steps both ends share; the reader's own mutex is base + "RM", the writer's "WM".
    bool openEnd(const wchar_t* base, const OpenTexts& texts, bool reader);
    // Opens the peer's mutex by name into peer when it is not held yet.
    static bool openPeerMutex(KernelHandle& peer, const wchar_t* name);
    // Waits up to 1000 ms for ready or the peer's mutex (released at once when obtained):
    // 0 ready, 1 peer gone, -1 time-out, -5 failed wait.
    static int waitForEventOrPeer(HANDLE ready, HANDLE peer);

    wchar_t mappingName[260];
    wchar_t emptyEventName[260];
    wchar_t fullEventName[260];
    wchar_t readerMutexName[260];
    wchar_t writerMutexName[260];
    unsigned mappingSize;
    KernelHandle mapping;
    MappedView view;
    KernelHandle emptyEvent;
    KernelHandle fullEvent;
    KernelHandle readerMutex;
    KernelHandle writerMutex;
    bool open;
};

}  // namespace core::memory
