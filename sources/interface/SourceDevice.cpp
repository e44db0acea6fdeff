#include "sources/interface/SourceDevice.h"

namespace Source {

SourceDevice::SourceDevice(SourceDeviceLogger* aLogger) : logger(aLogger) {}

SourceDevice::~SourceDevice() = default;

}  // namespace Source
