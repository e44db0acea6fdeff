#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "sources/interface/SourceDeviceLogger.h"

namespace testsupport {

// A source message sink that keeps the lines it is given.
class RecordingSink : public Source::SourceDeviceLogger {
public:
    void endSourceLogLine() override {
        lines.push_back(stream.str());
        stream.str(L"");
    }
    void clearSourceLog() override { lines.clear(); }
    std::wostream& getSourceLogStream() override { return stream; }
    void displayForces(const core::matrix::GPVector3&, const core::matrix::GPVector3&, const core::matrix::GPVector3&,
                       const core::matrix::GPVector3&, const float*) override {}

    std::vector<std::wstring> lines;

private:
    std::wostringstream stream;
};

}  // namespace testsupport
