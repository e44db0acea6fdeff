#pragma once

#include <ostream>

namespace Morva {

// The seat message list of the user interface. A message is written into stream() and
// ended with flush(), which shows it as one line.
class MorvaDeviceLogger {
public:
    virtual ~MorvaDeviceLogger() = default;
    virtual void flush() = 0;
    virtual void clear() = 0;
    virtual std::wostream& stream() = 0;
};

}  // namespace Morva
