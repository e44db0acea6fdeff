#pragma once

#include <string>
#include <vector>

#include "sources/interface/SourceDevice.h"

namespace Source {

// A helper that cannot start because a copy of it from another folder (left by a run of
// another install) holds its fixed channel names: the user is told which program that is,
// in the source's lines and once for the source's life, which is one run. Only the user may
// end it: it is not ours.
class OtherHelperNotice {
public:
    OtherHelperNotice(SourceDeviceLogger* logger, const wchar_t* displayName, const wchar_t* helperName);

    // After the helper failed to start: one line for each other copy, the first time there is one.
    void tell(const std::vector<std::wstring>& otherCopies);

private:
    SourceDeviceLogger* logger;
    const wchar_t* displayName;
    const wchar_t* helperName;
    bool told = false;
};

}  // namespace Source
