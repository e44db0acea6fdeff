#pragma once

#include <cstdint>

#include "core/matrix/GPVector3.h"

namespace Source {

// One id per supported simulator; stored in source profiles ("simid") and the registry.
enum class SourceId : std::int32_t {
#define MORVA_SOURCE(id, enumerator, name, capabilities, lever, device) enumerator = id,
#include "sources/factory/SourceTable.h"
#undef MORVA_SOURCE
};

constexpr int sourceIdCount = 35;

// The source listens on the network address and port of the source profile.
constexpr std::uint32_t CAPABILITY_NETWORK_ADDRESS = 1;
// The source fills the effects vector; only then may a profile's telemetry effects be on.
constexpr std::uint32_t CAPABILITY_EFFECTS = 2;

// Indexed by id, from the source registry (sources/factory/SourceTable.h); callers pass only
// ids of 0 to 34.
extern const wchar_t* const sourceDisplayNames[sourceIdCount];
extern const std::uint32_t sourceCapabilities[sourceIdCount];

constexpr bool isValidSourceId(std::int64_t id) {
    return id >= 0 && id < sourceIdCount;
}
// The display name of an id, null for a value outside the id range.
const wchar_t* getSourceName(std::int64_t id);
// The flags of an id, 0 for a value outside the id range.
std::uint32_t getSourceCapabilities(std::int64_t id);

// The fixed lever arm (vehicle axes, metres, w 0) with which the source of an id turns
// rotation into the handling vector.
core::matrix::GPVector3 getHandlingLever(SourceId id);

}  // namespace Source
