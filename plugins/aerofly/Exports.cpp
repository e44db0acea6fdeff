// The four entry points that Aerofly FS 2 looks up in an external library. None lets an
// exception through to the host.

#include <windows.h>

#include <cstdint>

#include "plugins/aerofly/AeroflyHostApi.h"
#include "plugins/aerofly/AeroflyPlugin.h"

using Plugin::Aerofly::AeroflyPlugin;

extern "C" {

__declspec(dllexport) int Aerofly_FS_2_External_DLL_GetInterfaceVersion() {
    return Plugin::Aerofly::interfaceVersion;
}

__declspec(dllexport) bool Aerofly_FS_2_External_DLL_Init(HINSTANCE) {
    try {
        return AeroflyPlugin::instance().init();
    } catch (...) {
        return false;
    }
}

__declspec(dllexport) void Aerofly_FS_2_External_DLL_Shutdown() {
    try {
        AeroflyPlugin::instance().shutdown();
    } catch (...) {
    }
}

// The plug-in sends the host nothing.
__declspec(dllexport) void Aerofly_FS_2_External_DLL_Update(double deltaTime, const std::uint8_t* received,
                                                            std::uint32_t receivedSize, std::uint32_t receivedCount,
                                                            std::uint8_t*, std::uint32_t& sentSize,
                                                            std::uint32_t& sentCount, std::uint32_t) {
    sentSize = 0;
    sentCount = 0;
    try {
        AeroflyPlugin::instance().update(deltaTime, received, receivedSize, receivedCount);
    } catch (...) {
    }
}
}
