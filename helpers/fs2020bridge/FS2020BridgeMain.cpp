// MorvaFS2020Bridge64: hands Microsoft Flight Simulator 2020's telemetry, read through
// SimConnect, to the 32-bit main program. Started without arguments; ended by WM_QUIT.
#include <windows.h>

#include "core/exception/ExceptionHandlers.h"
#include "core/log/Log.h"
#include "core/log/LoggerFile.h"
#include "core/memory/CommandServer.h"
#include "core/util/FileUtil.h"
#include "helpers/fs2020bridge/FS2020BridgeServer.h"

namespace {

FS2020BridgeServer server;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // A log that cannot be written stops the bridge here.
    core::log::setLogger(
        new core::log::LoggerFile("MorvaFS2020Bridge64.log", core::log::LoggerFile::OpenFailure::Throw));
    core::exception::installExceptionHandlers();
    // Only the copy beside the bridge is loaded, never one found on the search path.
    server.loadSimConnect(core::util::getExecutableFolder() + L"SimConnect.dll");
    server.open();
    while (!core::memory::CommandServer::quitPosted()) {
        if (!server.isOpen() || !server.loop()) {
            return 0;
        }
    }
    return 0;
}
