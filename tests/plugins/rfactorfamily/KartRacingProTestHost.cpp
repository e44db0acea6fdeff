// A stand-in for Kart Racing Pro: loads the plug-in beside it (on 64-bit its test build) and
// calls its exported functions as the host does, cdecl; on 32-bit a reply ends in
// " popped N of 0" when a callee took its arguments off the stack. One command a line on
// standard input:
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
#include "tests/plugins/pluginhost/StackCall.h"

int main() {
    testsupport::HostProgram host;
    if (!host.load(hostabi::kartRacingProLibrary)) {
        return 2;
    }
    void* const modId = host.entry("GetModID");
    void* const dataVersion = host.entry("GetModDataVersion");
    void* const interfaceVersion = host.entry("GetInterfaceVersion");
    void* const startup = host.entry("Startup");
    void* const runTelemetry = host.entry("RunTelemetry");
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
    // Every export is called as the game calls it; on 32-bit a callee that pops its
    // arguments shows in the reply.
    std::string note;
    return host.run([&](const std::string& command, std::istringstream& words, std::ostream& reply) {
        note.clear();
        unsigned char block[176] = {};
        for (const Notification& n : notifications) {
            if (command == n.command) {
                if (n.withBlock) {
                    hostabi::callCdecl<void>(host.entry(n.name), note, static_cast<void*>(block), static_cast<int>(sizeof block));
                } else {
                    hostabi::callCdecl<void>(host.entry(n.name), note);
                }
                reply << "ok" << note;
                return;
            }
        }
        if (command == "identity") {
            reply << hostabi::callCdecl<const char*>(modId, note) << '|' << hostabi::callCdecl<int>(dataVersion, note)
                  << '|' << hostabi::callCdecl<int>(interfaceVersion, note) << note;
        } else if (command == "frequency") {
            LARGE_INTEGER frequency;
            QueryPerformanceFrequency(&frequency);
            reply << frequency.QuadPart;
        } else if (command == "startup") {
            char savePath[] = "C:\\savepath";
            const long long before = testsupport::HostProgram::now();
            const int result = hostabi::callCdecl<int>(startup, note, static_cast<char*>(savePath));
            const long long after = testsupport::HostProgram::now();
            reply << result << ' ' << before << ' ' << after << note;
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
            hostabi::callCdecl<void>(runTelemetry, note, static_cast<void*>(block), size, 12.5f, 0.25f);
            const long long after = testsupport::HostProgram::now();
            reply << before << ' ' << after << note;
        } else if (command == "telemetry-null") {
            hostabi::callCdecl<void>(runTelemetry, note, static_cast<void*>(nullptr), 176, 0.0f, 0.0f);
            reply << "ok" << note;
        } else if (command == "telemetry-edge") {
            SYSTEM_INFO system;
            GetSystemInfo(&system);
            auto* pages = static_cast<unsigned char*>(
                VirtualAlloc(nullptr, 2 * system.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            DWORD old = 0;
            VirtualProtect(pages + system.dwPageSize, system.dwPageSize, PAGE_NOACCESS, &old);
            unsigned char* edge = pages + system.dwPageSize - 120;
            std::memset(edge, 0, 120);
            hostabi::callCdecl<void>(runTelemetry, note, static_cast<void*>(edge), 120, 0.0f, 0.0f);
            VirtualFree(pages, 0, MEM_RELEASE);
            reply << "ok" << note;
        } else {
            reply << "unknown " << command;
        }
    });
}
