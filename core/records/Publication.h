#pragma once

#include <cstdint>

namespace Plugin {

// How a publisher takes its liveness mutex.
enum class MutexVariant {
    // Creates the mutex owned, or takes an existing one that nobody holds.
    Accepting,
    // Refuses a mutex that already exists, whoever holds it.
    Exclusive,
};

// The named objects of one telemetry record: the file mapping that holds the record and
// the mutex that its publisher holds while it is alive.
struct Publication {
    const wchar_t* mappingName;
    std::uint32_t size;
    const wchar_t* mutexName;
    MutexVariant variant;
};

namespace Publications {
inline constexpr Publication XPlane{L"XPLANE_MORVA_SHARED_MEMORY_", 132, L"XPLANE_MORVA_MUTEX_",
                                    MutexVariant::Accepting};
inline constexpr Publication EuroTruck{L"ETS_MORVA_SHARED_MEMORY_", 100, L"ETS_MORVA_MUTEX_", MutexVariant::Accepting};
inline constexpr Publication RFactor{L"RFACTOR_MORVA_SHARED_MEMORY_", 92, L"RFACTOR_MORVA_MUTEX_",
                                     MutexVariant::Exclusive};
inline constexpr Publication KartRacingPro{L"KRP_MORVA_SHARED_MEMORY_", 92, L"KRP_MORVA_MUTEX_",
                                           MutexVariant::Exclusive};
inline constexpr Publication Aerofly{L"AEROFLY_MORVA_SHARED_MEMORY_", 120, L"AEROFLY_MORVA_MUTEX_",
                                     MutexVariant::Accepting};
}  // namespace Publications

}  // namespace Plugin
