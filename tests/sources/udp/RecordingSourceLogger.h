#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "sources/interface/SourceDeviceLogger.h"

namespace testsupport {

// A source message sink that keeps every ended line.
class RecordingSourceLogger : public Source::SourceDeviceLogger {
public:
    void endSourceLogLine() override;
    void clearSourceLog() override { lines.clear(); }
    std::wostream& getSourceLogStream() override { return stream; }
    void displayForces(const core::matrix::GPVector3&, const core::matrix::GPVector3&, const core::matrix::GPVector3&,
                       const core::matrix::GPVector3&, const float*) override {}

    std::vector<std::wstring> lines;

private:
    std::wostringstream stream;
};

}  // namespace testsupport
