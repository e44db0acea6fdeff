#include "tests/plugins/pluginhost/PluginHostProcess.h"

#include <filesystem>

#include "tests/support/ChildProcess.h"

namespace testsupport {

PluginHostProcess::PluginHostProcess(const std::string& folder, const std::string& host, const std::string& plugin)
    : HostProcess(install(folder, host, plugin), L"", folder, "quit") {}

std::wstring PluginHostProcess::install(const std::string& folder, const std::string& host,
                                        const std::string& plugin) {
    const std::filesystem::path bin(executableFolder());
    const std::filesystem::path target(folder);
    std::filesystem::copy_file(bin / ".." / "test-programs" / host, target / host,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(bin / plugin, target / plugin, std::filesystem::copy_options::overwrite_existing);
    return (target / host).wstring();
}

}  // namespace testsupport
