// A stand-in for an SCS truck game, in both widths: loads the telemetry plug-in of its
// width next to it and runs the commands it reads from standard input, one per line,
// answering each with one line. It lays out everything it hands to the plug-in as bytes at
// the game's published offsets for its width, never through the plug-in's own
// declarations, and records every registration and game-log call. Every function of the
// interface is stdcall in the 32-bit games: there the host calls the plug-in's exports and
// callbacks with the stack measured, and a reply ends in " popped N of M" when a callee took
// other than its arguments off the stack; its own functions pop theirs, so a plug-in that
// calls them by another convention breaks its own stack.
//
//   fail event N | fail channel NAME   the next registration of that event or channel fails
//   init VERSION GAMEID GAMEVERSION    scs_telemetry_init (numbers in hexadecimal)
//   shutdown                           scs_telemetry_shutdown
//   events | channels | log            what the plug-in registered and wrote to the game's log
//   frame FLAGS TIME                   frame start, paused-simulation time in microseconds
//   end | paused | started             the other events
//   vector NAME X Y Z                  a float-vector channel value
//   placement NAME HEADING PITCH ROLL  a double-placement channel value
//   float NAME VALUE                   a float channel value
//   config ID [NAME/INDEX/TYPE/VALUE]  a configuration event; VALUE is read as the type's value
//   quit

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/plugins/pluginhost/HostProgram.h"
#include "tests/plugins/pluginhost/StackCall.h"

#if defined(_WIN64)
#define GAME_CALL
#else
#define GAME_CALL __stdcall
#endif

namespace {

#if defined(_WIN64)
const char* const pluginLibrary = "MorvaEurotruckPlugin64.dll";
#else
const char* const pluginLibrary = "MorvaEurotruckPlugin32.dll";
#endif

using EventCallback = void(GAME_CALL*)(std::uint32_t, const void*, void*);
using ChannelCallback = void(GAME_CALL*)(const char*, std::uint32_t, const void*, void*);

// The game's structures, by the published offsets of each width. A value is 48 bytes in
// both: its type at 0, its data from 8.
struct Layout {
    // Initialisation parameters: game name, id, version, log, register and unregister for
    // events, register and unregister for channels.
    std::size_t initSize, gameName, gameId, gameVersion, log, registerForEvent, unregisterFromEvent,
        registerForChannel, unregisterFromChannel;
    // A named value (an attribute): name, index, value.
    std::size_t namedValueSize, name, index, value;
    // A configuration: id, attributes.
    std::size_t configurationSize, id, attributes;
};
constexpr Layout layout64 = {64, 0, 8, 16, 24, 32, 40, 48, 56, 64, 0, 8, 16, 16, 0, 8};
constexpr Layout layout32 = {32, 0, 4, 8, 12, 16, 20, 24, 28, 56, 0, 4, 8, 8, 0, 4};
#if defined(_WIN64)
constexpr Layout layout = layout64;
#else
constexpr Layout layout = layout32;
#endif

constexpr std::int32_t failedRegistration = -3;

struct Registration {
    void* callback;
    void* context;
};

std::map<std::uint32_t, Registration> events;
std::map<std::string, Registration> channels;
std::vector<std::string> eventLog;    // every event registration, in order
std::vector<std::string> channelLog;  // every channel registration, in order
std::vector<std::string> gameLog;
std::vector<std::uint32_t> failingEvents;
std::vector<std::string> failingChannels;

template <typename T>
void put(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

void GAME_CALL gameLogFunction(std::int32_t type, const char* message) {
    gameLog.push_back(std::to_string(type) + ":" + (message != nullptr ? message : "(null)"));
}

std::int32_t GAME_CALL registerForEvent(std::uint32_t event, EventCallback callback, void* context) {
    eventLog.push_back(std::to_string(event) + (context == nullptr ? "" : "+context"));
    for (auto at = failingEvents.begin(); at != failingEvents.end(); ++at) {
        if (*at == event) {
            failingEvents.erase(at);
            return failedRegistration;
        }
    }
    events[event] = {reinterpret_cast<void*>(callback), context};
    return 0;
}

std::int32_t GAME_CALL unregisterFromEvent(std::uint32_t) {
    return 0;
}

std::int32_t GAME_CALL registerForChannel(const char* name, std::uint32_t index, std::uint32_t type, std::uint32_t flags,
                                ChannelCallback callback, void* context) {
    std::ostringstream entry;
    entry << name << '/' << index << '/' << type << '/' << flags;
    channelLog.push_back(entry.str());
    for (auto at = failingChannels.begin(); at != failingChannels.end(); ++at) {
        if (*at == name) {
            failingChannels.erase(at);
            return failedRegistration;
        }
    }
    channels[name] = {reinterpret_cast<void*>(callback), context};
    return 0;
}

std::int32_t GAME_CALL unregisterFromChannel(const char*, std::uint32_t, std::uint32_t) {
    return 0;
}

std::string join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : " ") + item;
    }
    return text;
}

// "ok" with the call's stack note, or "none" when nothing is registered for the event.
std::string callEvent(std::uint32_t event, const void* info) {
    const auto found = events.find(event);
    if (found == events.end()) {
        return "none";
    }
    std::string note;
    hostabi::callStdcall<void>(found->second.callback, note, event, info, found->second.context);
    return "ok" + note;
}

std::string callChannel(const std::string& name, const std::vector<std::uint8_t>& value) {
    const auto found = channels.find(name);
    if (found == channels.end()) {
        return "none";
    }
    std::string note;
    hostabi::callStdcall<void>(found->second.callback, note, found->first.c_str(), 0xFFFFFFFFu,
                               static_cast<const void*>(value.data()), found->second.context);
    return "ok" + note;
}

// A 48-byte value: type at 0, data from 8.
std::vector<std::uint8_t> value(std::uint32_t type) {
    std::vector<std::uint8_t> bytes(48, 0xCD);
    put(bytes, 0, type);
    return bytes;
}

// Writes a value of the type from text: float 5, float vector 7 ("x,y,z"), u32 3, s32 2,
// double 6, string 12 (pointer to the text, kept alive by the caller).
void putValue(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t type, const std::string& text,
              std::vector<std::string>& strings) {
    put(bytes, at, type);
    const std::size_t data = at + 8;
    switch (type) {
        case 2:
            put(bytes, data, static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10)));
            break;
        case 3:
            put(bytes, data, static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10)));
            break;
        case 6:
            put(bytes, data, std::strtod(text.c_str(), nullptr));
            break;
        case 12:
            strings.push_back(text);
            put(bytes, data, strings.back().c_str());
            break;
        default:
            put(bytes, data, std::strtof(text.c_str(), nullptr));
            break;
    }
}

}  // namespace

int main() {
    testsupport::HostProgram host;
    if (!host.load(pluginLibrary)) {
        return 2;
    }
    void* const init = host.entry("scs_telemetry_init");
    void* const shutdown = host.entry("scs_telemetry_shutdown");
    if (init == nullptr || shutdown == nullptr) {
        std::cout << "error: missing entry point" << std::endl;
        return 3;
    }

    std::string gameName = "Test Truck Game";
    std::string gameId;
    return host.run([&](const std::string& command, std::istringstream& words, std::ostream& reply) {
        if (command == "fail") {
            std::string kind, what;
            words >> kind >> what;
            if (kind == "event") {
                failingEvents.push_back(static_cast<std::uint32_t>(std::strtoul(what.c_str(), nullptr, 10)));
            } else {
                failingChannels.push_back(what);
            }
            reply << "ok";
        } else if (command == "init") {
            std::string version, gameVersion;
            words >> version >> gameId >> gameVersion;
            std::vector<std::uint8_t> parameters(layout.initSize, 0);
            put(parameters, layout.gameName, gameName.c_str());
            put(parameters, layout.gameId, gameId.c_str());
            put(parameters, layout.gameVersion,
                static_cast<std::uint32_t>(std::strtoul(gameVersion.c_str(), nullptr, 16)));
            put(parameters, layout.log, &gameLogFunction);
            put(parameters, layout.registerForEvent, &registerForEvent);
            put(parameters, layout.unregisterFromEvent, &unregisterFromEvent);
            put(parameters, layout.registerForChannel, &registerForChannel);
            put(parameters, layout.unregisterFromChannel, &unregisterFromChannel);
            std::string note;
            const auto result = hostabi::callStdcall<std::int32_t>(
                init, note, static_cast<std::uint32_t>(std::strtoul(version.c_str(), nullptr, 16)),
                static_cast<const void*>(parameters.data()));
            reply << "init " << result << note;
        } else if (command == "shutdown") {
            std::string note;
            hostabi::callStdcall<void>(shutdown, note);
            events.clear();
            channels.clear();
            reply << "ok" << note;
        } else if (command == "events") {
            reply << "events " << join(eventLog);
        } else if (command == "channels") {
            reply << "channels " << join(channelLog);
        } else if (command == "log") {
            std::string text;
            for (const std::string& entry : gameLog) {
                text += (text.empty() ? "" : " | ") + entry;
            }
            reply << "log " << text;
        } else if (command == "frame") {
            std::string flags, time;
            words >> flags >> time;
            // Flags at 0; render, simulation and paused-simulation times at 8, 16 and 24.
            std::vector<std::uint8_t> info(32, 0);
            put(info, 0, static_cast<std::uint32_t>(std::strtoul(flags.c_str(), nullptr, 10)));
            put(info, 8, std::uint64_t{111});
            put(info, 16, std::uint64_t{222});
            put(info, 24, static_cast<std::uint64_t>(std::strtoull(time.c_str(), nullptr, 10)));
            reply << callEvent(1, info.data());
        } else if (command == "end" || command == "paused" || command == "started") {
            const std::uint32_t event = command == "end" ? 2 : command == "paused" ? 3 : 4;
            reply << callEvent(event, nullptr);
        } else if (command == "vector" || command == "placement" || command == "float") {
            std::string name;
            words >> name;
            float v[3] = {};
            for (float& item : v) {
                std::string text;
                if (words >> text) {
                    item = std::strtof(text.c_str(), nullptr);
                }
            }
            std::vector<std::uint8_t> bytes;
            if (command == "vector") {
                bytes = value(7);
                put(bytes, 8, v[0]);
                put(bytes, 12, v[1]);
                put(bytes, 16, v[2]);
            } else if (command == "placement") {
                // A position far away that must not be taken, then heading, pitch, roll.
                bytes = value(11);
                put(bytes, 8, 1.0e6);
                put(bytes, 16, -2.0e6);
                put(bytes, 24, 3.0e6);
                put(bytes, 32, v[0]);
                put(bytes, 36, v[1]);
                put(bytes, 40, v[2]);
            } else {
                bytes = value(5);
                put(bytes, 8, v[0]);
            }
            reply << callChannel(name, bytes);
        } else if (command == "config") {
            std::string id, attribute;
            words >> id;
            std::vector<std::string> names, strings;
            std::vector<std::string> specs;
            while (words >> attribute) {
                specs.push_back(attribute);
            }
            names.reserve(specs.size());
            strings.reserve(specs.size());
            // A null name ends the list.
            const std::size_t size = layout.namedValueSize;
            std::vector<std::uint8_t> attributes((specs.size() + 1) * size, 0xCD);
            for (std::size_t i = 0; i < specs.size(); ++i) {
                std::istringstream parts(specs[i]);
                std::string name, index, type, text;
                std::getline(parts, name, '/');
                std::getline(parts, index, '/');
                std::getline(parts, type, '/');
                std::getline(parts, text);
                names.push_back(name);
                put(attributes, i * size + layout.name, names.back().c_str());
                put(attributes, i * size + layout.index,
                    static_cast<std::uint32_t>(std::strtoul(index.c_str(), nullptr, 10)));
                putValue(attributes, i * size + layout.value,
                         static_cast<std::uint32_t>(std::strtoul(type.c_str(), nullptr, 10)), text, strings);
            }
            put(attributes, specs.size() * size + layout.name, static_cast<const char*>(nullptr));
            std::vector<std::uint8_t> configuration(layout.configurationSize, 0);
            put(configuration, layout.id, id.c_str());
            put(configuration, layout.attributes, attributes.data());
            reply << callEvent(5, configuration.data());
        } else {
            reply << "unknown " << command;
        }
    });
}
