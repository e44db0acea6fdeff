// A stand-in for rFactor: loads the rFactor plug-in beside it (on 64-bit its test build) and
// drives it as the host does, through its exports (cdecl), the description object of
// GetPluginObjectInfo(0) and the vtable of the object that the description creates. On
// 32-bit a reply ends in " popped N of M" when a call left the stack unbalanced. One command
// a line on standard input:
//
//   identity             name|version|object count|whether index 1 has a description
//   info N               calls slot N of the description (strings and numbers), which the
//                        first command that needs it fetches
//   create               the description's Create
//   slot N [INT]         calls slot N of the object by the slot table, zeroed structures:
//                        its result, and on a 32-bit stack left unbalanced what it popped
//   telemetry V0 .. V21  the extended UpdateTelemetry with floats at the structure's
//                        offsets: delta time, position, velocity, acceleration, the three
//                        orientation rows, rotation
//   delete               the host's delete: slot 0 with flags 1
//   quit

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/plugins/pluginhost/HostProgram.h"
#include "tests/plugins/pluginhost/StackCall.h"
#include "tests/plugins/rfactorfamily/PluginLibraries.h"
#include "tests/plugins/rfactorfamily/SlotCaller.h"

int main() {
    testsupport::HostProgram host;
    if (!host.load(hostabi::rFactorLibrary)) {
        return 2;
    }
    void* const name = host.entry("GetPluginName");
    void* const version = host.entry("GetPluginVersion");
    void* const count = host.entry("GetPluginObjectCount");
    void* const infoOf = host.entry("GetPluginObjectInfo");
    if (!name || !version || !count || !infoOf) {
        return 3;
    }
    void* info = nullptr;
    void* object = nullptr;
    std::string note;
    const auto description = [&] {
        if (info == nullptr) {
            info = hostabi::callCdecl<void*>(infoOf, note, 0u);
        }
        return info;
    };
    return host.run([&](const std::string& command, std::istringstream& words, std::ostream& reply) {
        note.clear();
        hostabi::SlotCall call = hostabi::zeroedCall();
        if (command == "identity") {
            reply << hostabi::callCdecl<const char*>(name, note) << '|'
                  << hostabi::callCdecl<unsigned int>(version, note) << '|'
                  << hostabi::callCdecl<unsigned int>(count, note) << '|'
                  << (hostabi::callCdecl<void*>(infoOf, note, 1u) == nullptr ? "none" : "some") << note;
        } else if (command == "info") {
            int index = -1;
            words >> index;
            const hostabi::Slot& slot = hostabi::pluginObjectInfo[index];
            const hostabi::SlotResult result = hostabi::callSlot(description(), slot, call);
            if (slot.returns == hostabi::Returns::Pointer && index != 0 && index != 7) {
                reply << reinterpret_cast<const char*>(static_cast<std::uintptr_t>(result.value));
            } else {
                reply << result.value;
            }
            reply << note << hostabi::stackNote(slot, result);
        } else if (command == "create") {
            const hostabi::SlotResult result = hostabi::callSlot(description(), hostabi::pluginObjectInfo[7], call);
            object = reinterpret_cast<void*>(static_cast<std::uintptr_t>(result.value));
            reply << (object != nullptr ? "created" : "null") << note
                  << hostabi::stackNote(hostabi::pluginObjectInfo[7], result);
        } else if (command == "slot") {
            int index = -1;
            words >> index >> call.integer;
            call.single = 0.01f;
            const hostabi::Slot& slot = hostabi::internalsPluginV3[index];
            const hostabi::SlotResult result = hostabi::callSlot(object, slot, call);
            if (index == 2) {
                reply << "slot 2 "
                      << (reinterpret_cast<void*>(static_cast<std::uintptr_t>(result.value)) == info ? "the description"
                                                                                                     : "another object")
                      << hostabi::stackNote(slot, result);
            } else {
                reply << "slot " << index << ' ' << hostabi::describe(slot, result);
            }
        } else if (command == "telemetry") {
            std::vector<unsigned char> telemetry(1024, 0);
            const std::size_t starts[] = {0, 140, 152, 164, 176, 188, 200, 212};
            for (std::size_t i = 0; i < 8; ++i) {
                for (std::size_t k = 0; k < (i == 0 ? 1u : 3u); ++k) {
                    float value = 0.0f;
                    words >> value;
                    std::memcpy(telemetry.data() + starts[i] + 4 * k, &value, sizeof value);
                }
            }
            call.pointer = telemetry.data();
            reply << hostabi::checked(hostabi::internalsPluginV3[24], hostabi::callSlot(object, hostabi::internalsPluginV3[24], call));
        } else if (command == "delete") {
            call.flags = 1;
            const hostabi::SlotResult result = hostabi::callSlot(object, hostabi::internalsPluginV3[0], call);
            object = nullptr;
            reply << "deleted" << hostabi::stackNote(hostabi::internalsPluginV3[0], result);
        } else {
            reply << "unknown " << command;
        }
    });
}
