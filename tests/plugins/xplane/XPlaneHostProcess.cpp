#include "tests/plugins/xplane/XPlaneHostProcess.h"

#include <filesystem>

#include "tests/support/ChildProcess.h"

namespace testsupport {

XPlaneHostProcess::XPlaneHostProcess(const std::string& folder) : HostProcess(install(folder), L"", folder, "quit") {}

std::wstring XPlaneHostProcess::install(const std::string& folder) {
    const std::filesystem::path bin(executableFolder());
    for (const char* name : {"XPlaneTestHost.exe", "XPLM_64.dll", "MorvaXPlanePlugin64.xpl"}) {
        std::filesystem::copy_file(bin / name, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return (std::filesystem::path(folder) / "XPlaneTestHost.exe").wstring();
}

}  // namespace testsupport
