// A stand-in for rFactor 2: loads the rFactor 2 plug-in of its own width beside it and
// drives it as the host does, through the three identity exports, CreatePluginObject, the
// vtable behind the returned pointer and DestroyPluginObject, the exports called cdecl. On
// 32-bit a reply ends in " popped N of M" when a call left the stack unbalanced. One
// command a line on standard input:
//
//   identity             name|type|version
//   create               creates the object and writes the host's marker into it
//   marker               the pointer the host wrote, as the object holds it now
//   slot N [INT]         calls slot N by the slot table with zeroed structures: its
//                        result, and on a 32-bit stack left unbalanced what it popped
//   telemetry V0 .. V21  UpdateTelemetry with doubles at the structure's offsets: delta
//                        time, position, velocity, acceleration, 9 orientation, rotation
//   error TEXT           Error with the text
//   destroy              DestroyPluginObject
//   quit

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/plugins/pluginhost/HostProgram.h"
#include "tests/plugins/pluginhost/StackCall.h"
#include "tests/plugins/rfactorfamily/PluginLibraries.h"
#include "tests/plugins/rfactorfamily/SlotCaller.h"

namespace {

constexpr std::uintptr_t marker = 0x1234ABCD;

}  // namespace

int main() {
    testsupport::HostProgram host;
    if (!host.load(hostabi::rFactor2Library)) {
        return 2;
    }
    void* const name = host.entry("GetPluginName");
    void* const type = host.entry("GetPluginType");
    void* const version = host.entry("GetPluginVersion");
    void* const create = host.entry("CreatePluginObject");
    void* const destroy = host.entry("DestroyPluginObject");
    if (!name || !type || !version || !create || !destroy) {
        return 3;
    }
    void* base = nullptr;
    // The interface's vtable pointer sits one pointer before the plug-in-object part.
    auto object = [&] { return static_cast<unsigned char*>(base) - sizeof(void*); };
    std::string note;
    return host.run([&](const std::string& command, std::istringstream& words, std::ostream& reply) {
        note.clear();
        hostabi::SlotCall call = hostabi::zeroedCall();
        if (command == "identity") {
            reply << hostabi::callCdecl<const char*>(name, note) << '|' << hostabi::callCdecl<int>(type, note) << '|'
                  << hostabi::callCdecl<int>(version, note) << note;
        } else if (command == "create") {
            base = hostabi::callCdecl<void*>(create, note);
            std::memcpy(base, &marker, sizeof marker);
            reply << (base != nullptr ? "created" : "null") << note;
        } else if (command == "marker") {
            std::uintptr_t held = 0;
            std::memcpy(&held, base, sizeof held);
            reply << (held == marker ? "marker kept" : "marker lost");
        } else if (command == "slot") {
            int index = -1;
            words >> index >> call.integer;
            call.number = 0.01;
            const hostabi::Slot& slot = hostabi::internalsPluginV06[index];
            reply << "slot " << index << ' ' << hostabi::describe(slot, hostabi::callSlot(object(), slot, call));
        } else if (command == "telemetry") {
            std::vector<unsigned char> info(2048, 0);
            const std::size_t offsets[] = {4,   160, 168, 176, 184, 192, 200, 208, 216, 224, 232,
                                           240, 248, 256, 264, 272, 280, 288, 296, 304, 312, 320};
            for (std::size_t offset : offsets) {
                double value = 0.0;
                words >> value;
                std::memcpy(info.data() + offset, &value, sizeof value);
            }
            call.pointer = info.data();
            reply << hostabi::checked(hostabi::internalsPluginV06[12], hostabi::callSlot(object(), hostabi::internalsPluginV06[12], call));
        } else if (command == "error") {
            std::string text;
            std::getline(words >> std::ws, text);
            call.pointer = text.data();
            reply << hostabi::checked(hostabi::internalsPluginV06[22], hostabi::callSlot(object(), hostabi::internalsPluginV06[22], call));
        } else if (command == "destroy") {
            hostabi::callCdecl<void>(destroy, note, base);
            base = nullptr;
            reply << "destroyed" << note;
        } else {
            reply << "unknown " << command;
        }
    });
}
