// A stand-in for Kart Racing Pro: loads the 64-bit test build of the plug-in beside it and
// calls its exported functions as the host does. One command a line on standard input:
//
//   identity                  mod id|data version|interface version
//   frequency                 the performance counter's frequency
//   startup                   Startup: result, and the counter before and after the call
//   shutdown | rundeinit | runstart | runstop
//   eventinit | runinit | runlap | runsplit    with a zeroed block of 176 bytes
//   telemetry SIZE V0 .. V23  RunTelemetry with a 176-byte block, floats at the kart
//                             data's offsets (position, velocity, acceleration, 9
//                             orientation, the angles, rotation), declaring SIZE bytes;
//                             answers the counter before and after the call
//   telemetry-null            RunTelemetry with a null block
//   telemetry-edge            RunTelemetry with a 120-byte block that ends where an
//                             inaccessible page begins
//   quit

#include <cstring>

#include "tests/plugins/pluginhost/HostProgram.h"
#include "tests/plugins/rfactorfamily/PluginLibraries.h"

namespace {

using NameFunction = const char* (*)();
using NumberFunction = int (*)();
using StartupFunction = int (*)(char*);
using VoidFunction = void (*)();
using BlockFunction = void (*)(void*, int);
using TelemetryFunction = void (*)(void*, int, float, float);

}  // namespace

int main() {
    testsupport::HostProgram host;
    if (!host.load(hostabi::kartRacingProLibrary)) {
        return 2;
    }
    auto modId = reinterpret_cast<NameFunction>(host.entry("GetModID"));
    auto dataVersion = reinterpret_cast<NumberFunction>(host.entry("GetModDataVersion"));
    auto interfaceVersion = reinterpret_cast<NumberFunction>(host.entry("GetInterfaceVersion"));
    auto startup = reinterpret_cast<StartupFunction>(host.entry("Startup"));
    auto runTelemetry = reinterpret_cast<TelemetryFunction>(host.entry("RunTelemetry"));
    // The notifications, by command.
    struct Notification {
        const char* command;
        const char* name;
        bool withBlock;
    };
    const Notification notifications[] = {
        {"shutdown", "Shutdown", false}, {"rundeinit", "RunDeinit", false}, {"runstart", "RunStart", false},
        {"runstop", "RunStop", false},   {"eventinit", "EventInit", true},  {"runinit", "RunInit", true},
        {"runlap", "RunLap", true},      {"runsplit", "RunSplit", true},
    };
    if (!modId || !dataVersion || !interfaceVersion || !startup || !runTelemetry) {
        return 3;
    }
    for (const Notification& n : notifications) {
        if (host.entry(n.name) == nullptr) {
            return 3;
        }
    }
    return host.run([&](const std::string& command, std::istringstream& words, std::ostream& reply) {
        unsigned char block[176] = {};
        for (const Notification& n : notifications) {
            if (command == n.command) {
                if (n.withBlock) {
                    reinterpret_cast<BlockFunction>(host.entry(n.name))(block, sizeof block);
                } else {
                    reinterpret_cast<VoidFunction>(host.entry(n.name))();
                }
                reply << "ok";
                return;
            }
        }
        if (command == "identity") {
            reply << modId() << '|' << dataVersion() << '|' << interfaceVersion();
        } else if (command == "frequency") {
            LARGE_INTEGER frequency;
            QueryPerformanceFrequency(&frequency);
            reply << frequency.QuadPart;
        } else if (command == "startup") {
            char savePath[] = "C:\\savepath";
            const long long before = testsupport::HostProgram::now();
            const int result = startup(savePath);
            const long long after = testsupport::HostProgram::now();
            reply << result << ' ' << before << ' ' << after;
        } else if (command == "telemetry") {
            int size = 0;
            words >> size;
            const std::size_t starts[] = {24, 36, 48, 60, 72, 84, 96, 108};
            for (std::size_t start : starts) {
                for (std::size_t k = 0; k < 3; ++k) {
                    float value = 0.0f;
                    words >> value;
                    std::memcpy(block + start + 4 * k, &value, sizeof value);
                }
            }
            const long long before = testsupport::HostProgram::now();
            runTelemetry(block, size, 12.5f, 0.25f);
            const long long after = testsupport::HostProgram::now();
            reply << before << ' ' << after;
        } else if (command == "telemetry-null") {
            runTelemetry(nullptr, 176, 0.0f, 0.0f);
            reply << "ok";
        } else if (command == "telemetry-edge") {
            SYSTEM_INFO system;
            GetSystemInfo(&system);
            auto* pages = static_cast<unsigned char*>(
                VirtualAlloc(nullptr, 2 * system.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            DWORD old = 0;
            VirtualProtect(pages + system.dwPageSize, system.dwPageSize, PAGE_NOACCESS, &old);
            unsigned char* edge = pages + system.dwPageSize - 120;
            std::memset(edge, 0, 120);
            runTelemetry(edge, 120, 0.0f, 0.0f);
            VirtualFree(pages, 0, MEM_RELEASE);
            reply << "ok";
        } else {
            reply << "unknown " << command;
        }
    });
}
