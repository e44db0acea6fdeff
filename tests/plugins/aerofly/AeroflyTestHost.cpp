// A stand-in for Aerofly FS 2: loads the external-library plug-in next to it and runs the
// commands it reads from standard input, one per line, answering each with one line.
//
//   version                      the interface version the plug-in answers
//   init                         the start entry point, given this program's instance
//   update DT COUNT HEX          one frame: delta time, announced message count, the stream
//                                as hexadecimal bytes; answers what the plug-in says it sent
//   shutdown
//   quit

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/plugins/pluginhost/HostProgram.h"

namespace {

// The host's side of the interface, declared here from its description.
using VersionFunction = int (*)();
using InitFunction = bool (*)(HINSTANCE);
using ShutdownFunction = void (*)();
using UpdateFunction = void (*)(double, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint8_t*,
                                std::uint32_t&, std::uint32_t&, std::uint32_t);

std::vector<std::uint8_t> fromHex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
    }
    return bytes;
}

}  // namespace

int main() {
    testsupport::HostProgram host;
    if (!host.load("MorvaAeroflyPlugin64.dll")) {
        return 2;
    }
    auto version = reinterpret_cast<VersionFunction>(host.entry("Aerofly_FS_2_External_DLL_GetInterfaceVersion"));
    auto init = reinterpret_cast<InitFunction>(host.entry("Aerofly_FS_2_External_DLL_Init"));
    auto shutdown = reinterpret_cast<ShutdownFunction>(host.entry("Aerofly_FS_2_External_DLL_Shutdown"));
    auto update = reinterpret_cast<UpdateFunction>(host.entry("Aerofly_FS_2_External_DLL_Update"));
    if (version == nullptr || init == nullptr || shutdown == nullptr || update == nullptr) {
        std::cout << "error: missing entry point" << std::endl;
        return 3;
    }

    return host.run([&](const std::string& command, std::istringstream& words, std::ostream& reply) {
        if (command == "version") {
            reply << "version " << version();
        } else if (command == "init") {
            reply << "init " << (init(GetModuleHandleW(nullptr)) ? 1 : 0);
        } else if (command == "update") {
            std::string dt, count, hex;
            words >> dt >> count >> hex;
            const std::vector<std::uint8_t> stream = fromHex(hex);
            // What the plug-in may send back; it is to say it sends nothing.
            std::vector<std::uint8_t> sent(4096, 0xEE);
            std::uint32_t sentSize = 12345;
            std::uint32_t sentCount = 77;
            update(std::strtod(dt.c_str(), nullptr), stream.empty() ? nullptr : stream.data(),
                   static_cast<std::uint32_t>(stream.size()),
                   static_cast<std::uint32_t>(std::strtoul(count.c_str(), nullptr, 10)), sent.data(), sentSize,
                   sentCount, static_cast<std::uint32_t>(sent.size()));
            bool untouched = true;
            for (std::uint8_t b : sent) {
                untouched = untouched && b == 0xEE;
            }
            reply << "update " << sentSize << ' ' << sentCount << (untouched ? "" : " written");
        } else if (command == "shutdown") {
            shutdown();
            reply << "ok";
        } else {
            reply << "unknown " << command;
        }
    });
}
