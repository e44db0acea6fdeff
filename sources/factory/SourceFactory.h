#pragma once

#include "core/util/SharedPointer.h"
#include "sources/factory/SourceIds.h"
#include "sources/interface/SourceDevice.h"

namespace Source {

// A new, unconnected source object for the id (16-byte aligned, use count 1), or an empty
// pointer for a value outside 0 to 34 and for a simulator whose source is not built in.
// It calls neither init nor connect.
core::util::SharedPointer<SourceDevice> createSourceDevice(SourceId id, SourceDeviceLogger* logger);

}  // namespace Source
