// MorvaExplorer64: reads pointer chains in 64-bit processes for the 32-bit main program.
// The command line holds the base name of its two channels.
#include <windows.h>

#include "core/exception/ExceptionHandlers.h"
#include "core/log/Log.h"
#include "core/log/LoggerFile.h"
#include "core/memory/CommandServer.h"
#include "helpers/explorer64/RemoteProcessExplorer64Server.h"

namespace {

RemoteProcessExplorer64Server server;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    core::log::setLogger(new core::log::LoggerFile("Explorer64.log"));
    core::exception::installExceptionHandlers();
    const std::wstring baseName = trimCommandLine(commandLine);
    server.open(baseName.c_str());
    while (!core::memory::CommandServer::quitPosted()) {
        if (!server.isOpen() || !server.loop()) {
            return 0;
        }
    }
    return 0;
}
