#include "sources/factory/SourceFactory.h"

// The device headers of every source library declared with morva_add_source.
#include "sources/factory/SourceDeviceHeaders.h"

namespace Source {

namespace {

// The device class of a table line whose source is not built in.
struct NotBuilt;

using Creator = core::util::SharedPointer<SourceDevice> (*)(SourceDeviceLogger* logger);

// Each source's constructor takes its lever arm from getHandlingLever and builds its own
// filters and effect generators.
template <typename Device>
core::util::SharedPointer<SourceDevice> make(SourceDeviceLogger* logger) {
    return core::util::SharedPointer<SourceDevice>(new Device(logger));
}

// Unused while every line of the table names a built source.
template <>
[[maybe_unused]] core::util::SharedPointer<SourceDevice> make<NotBuilt>(SourceDeviceLogger*) {
    return core::util::SharedPointer<SourceDevice>();
}

constexpr Creator creators[sourceIdCount] = {
#define MORVA_SOURCE(id, enumerator, name, capabilities, lever, device) &make<device>,
#include "sources/factory/SourceTable.h"
#undef MORVA_SOURCE
};

}  // namespace

core::util::SharedPointer<SourceDevice> createSourceDevice(SourceId id, SourceDeviceLogger* logger) {
    const auto index = static_cast<std::int64_t>(id);
    if (!isValidSourceId(index)) {
        return core::util::SharedPointer<SourceDevice>();
    }
    return creators[index](logger);
}

}  // namespace Source
