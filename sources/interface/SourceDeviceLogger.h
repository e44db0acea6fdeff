#pragma once

#include <ostream>

#include "core/matrix/GPVector3.h"

namespace Source {

// Message sink of the sources and the dispatcher, implemented by the user interface. A
// message is written into getSourceLogStream and ended with endSourceLogLine.
class SourceDeviceLogger {
public:
    virtual ~SourceDeviceLogger();
    // Shows what was written into the stream since the last call as one line.
    virtual void endSourceLogLine() = 0;
    virtual void clearSourceLog() = 0;
    virtual std::wostream& getSourceLogStream() = 0;
    // One tick's forces: the four group outputs and the two channel values.
    virtual void displayForces(const core::matrix::GPVector3& trajectory, const core::matrix::GPVector3& handling,
                               const core::matrix::GPVector3& attitude, const core::matrix::GPVector3& fx,
                               const float* channelForces) = 0;
};

}  // namespace Source
