#include "sources/processexplorer/OtherHelperNotice.h"

#include "sources/processexplorer/MemorySourceDevice.h"

namespace Source {

OtherHelperNotice::OtherHelperNotice(SourceDeviceLogger* sink, const wchar_t* name, const wchar_t* helper)
    : logger(sink), displayName(name), helperName(helper) {}

void OtherHelperNotice::tell(const std::vector<std::wstring>& otherCopies) {
    if (told || otherCopies.empty()) {
        return;
    }
    told = true;
    for (const std::wstring& path : otherCopies) {
        const std::wstring line = std::wstring(L" Error: ") + helperName +
                                  L" cannot start while another copy of it runs: " + path + L". End that program.";
        ProcessMemory::writeSourceLine(logger, displayName, line.c_str());
    }
}

}  // namespace Source
