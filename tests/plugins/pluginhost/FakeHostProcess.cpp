#include "tests/plugins/pluginhost/FakeHostProcess.h"

#include <filesystem>

#include "tests/support/ChildProcess.h"

namespace testsupport {

FakeHostProcess::FakeHostProcess(const std::string& folder, const std::vector<std::string>& files)
    : HostProcess(install(folder, files), L"", folder, "quit") {}

std::wstring FakeHostProcess::install(const std::string& folder, const std::vector<std::string>& files) {
    const std::filesystem::path bin(executableFolder());
    for (const std::string& name : files) {
        std::filesystem::copy_file(bin / name, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return (std::filesystem::path(folder) / files.front()).wstring();
}

}  // namespace testsupport
