#include "sources/factory/SourceFactory.h"

namespace Source {

namespace {

template <typename Device>
core::util::SharedPointer<SourceDevice> make(SourceDeviceLogger* logger) {
    return core::util::SharedPointer<SourceDevice>(new Device(logger));
}

}  // namespace

core::util::SharedPointer<SourceDevice> createSourceDevice(SourceId id, SourceDeviceLogger* logger) {
    // One line per built source: case SourceId::X: return make<Family::XSourceDevice>(logger);
    // Each source's constructor takes its lever arm from getHandlingLever and builds its own
    // filters and effect generators.
    switch (id) {
        default:
            (void)logger;
            return core::util::SharedPointer<SourceDevice>();
    }
}

}  // namespace Source
