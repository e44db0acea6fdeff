#include "sources/factory/SourceIds.h"

namespace Source {

namespace {

constexpr std::uint32_t N = CAPABILITY_NETWORK_ADDRESS;
constexpr std::uint32_t E = CAPABILITY_EFFECTS;

struct Lever {
    float y, z;
};
constexpr Lever car{0.9f, 0.45f};
constexpr Lever glider{0.97f, 0.25f};
constexpr Lever airliner{-0.25f, 0.97f};

constexpr Lever handlingLevers[sourceIdCount] = {
#define MORVA_SOURCE(id, enumerator, name, capabilities, lever, device) lever,
#include "sources/factory/SourceTable.h"
#undef MORVA_SOURCE
};

// The table lists every id once, in order.
constexpr bool tableInIdOrder() {
    const int ids[] = {
#define MORVA_SOURCE(id, enumerator, name, capabilities, lever, device) id,
#include "sources/factory/SourceTable.h"
#undef MORVA_SOURCE
    };
    int expected = 0;
    for (int id : ids) {
        if (id != expected++) {
            return false;
        }
    }
    return expected == sourceIdCount;
}
static_assert(tableInIdOrder(), "the source table lists the ids 0 to 34 in order");

}  // namespace

const wchar_t* const sourceDisplayNames[sourceIdCount] = {
#define MORVA_SOURCE(id, enumerator, name, capabilities, lever, device) name,
#include "sources/factory/SourceTable.h"
#undef MORVA_SOURCE
};

const std::uint32_t sourceCapabilities[sourceIdCount] = {
#define MORVA_SOURCE(id, enumerator, name, capabilities, lever, device) capabilities,
#include "sources/factory/SourceTable.h"
#undef MORVA_SOURCE
};

const wchar_t* getSourceName(std::int64_t id) {
    return isValidSourceId(id) ? sourceDisplayNames[id] : nullptr;
}

std::uint32_t getSourceCapabilities(std::int64_t id) {
    return isValidSourceId(id) ? sourceCapabilities[id] : 0;
}

core::matrix::GPVector3 getHandlingLever(SourceId id) {
    const auto index = static_cast<std::int64_t>(id);
    if (!isValidSourceId(index)) {
        return core::matrix::GPVector3();
    }
    return core::matrix::GPVector3(0.0f, handlingLevers[index].y, handlingLevers[index].z, 0.0f);
}

}  // namespace Source
