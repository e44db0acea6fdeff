#pragma once

namespace Plugin {

// How a publisher takes its liveness mutex.
enum class MutexVariant {
    // Creates the mutex owned, or takes an existing one that nobody holds.
    Accepting,
    // Refuses a mutex that already exists, whoever holds it.
    Exclusive,
};

// The named objects of one telemetry record: the file mapping that holds the record and
// the mutex that its publisher holds while it is alive. The mapping's size is the size of
// the record type that the publisher and the reader are made for.
struct Publication {
    const wchar_t* mappingName;
    const wchar_t* mutexName;
    MutexVariant variant;
};

}  // namespace Plugin
