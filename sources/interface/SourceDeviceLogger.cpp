#include "sources/interface/SourceDeviceLogger.h"

namespace Source {

SourceDeviceLogger::~SourceDeviceLogger() = default;

}  // namespace Source
