#include "sources/factory/SourceFactory.h"

#include "sources/codemasters/DirtRallySourceDevice.h"
#include "sources/codemasters/DirtSourceDevice.h"
#include "sources/codemasters/F12020SourceDevice.h"
#include "sources/codemasters/F12023SourceDevice.h"
#include "sources/codemasters/F1SourceDevice.h"
#include "sources/xplane/XPlaneSourceDevice2.h"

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
        case SourceId::Dirt:
            return make<CodeMasters::DirtSourceDevice>(logger);
        case SourceId::F1:
            return make<CodeMasters::F1SourceDevice>(logger);
        case SourceId::F12020:
            return make<CodeMasters::F12020SourceDevice>(logger);
        case SourceId::DirtRally:
            return make<CodeMasters::DirtRallySourceDevice>(logger);
        case SourceId::F12023:
            return make<CodeMasters::F12023SourceDevice>(logger);
        case SourceId::XPlane:
            return make<XPlane::XPlaneSourceDevice2>(logger);
        default:
            (void)logger;
            return core::util::SharedPointer<SourceDevice>();
    }
}

}  // namespace Source
