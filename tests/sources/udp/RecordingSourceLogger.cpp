#include "tests/sources/udp/RecordingSourceLogger.h"

namespace testsupport {

void RecordingSourceLogger::endSourceLogLine() {
    lines.push_back(stream.str());
    stream.str(std::wstring());
}

}  // namespace testsupport
