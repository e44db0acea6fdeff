#include "tests/plugins/pluginhost/PluginHostProcess.h"

#include <filesystem>

#include "tests/support/ChildProcess.h"

namespace testsupport {

PluginHostProcess::PluginHostProcess(const std::string& folder, const std::string& host, const std::string& plugin)
    : HostProcess(install(folder, host, plugin), L"", folder, "quit") {}

std::wstring PluginHostProcess::install(const std::string& folder, const std::string& host, const std::string& plugin) {
    const std::filesystem::path tests(executableFolder());
    const std::filesystem::path target(folder);
    for (const std::string& name : {host, plugin}) {
        std::filesystem::copy_file(tests / name, target / name, std::filesystem::copy_options::overwrite_existing);
    }
    return (target / host).wstring();
}

}  // namespace testsupport
