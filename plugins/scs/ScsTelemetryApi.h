#pragma once

#include <cstddef>
#include <cstdint>

// The part of the SCS games' telemetry interface (API version 1.00) that the plug-in uses,
// declared here from the interface's public description. The layouts are the host's: its
// 32-bit games pass the 32-bit layout, checked below for both.

// Every entry point, callback and game function is __stdcall in the 32-bit games; declaring
// each type with it makes the compiler refuse a function of the wrong convention.
#if defined(_WIN32) && !defined(_WIN64)
#define MORVA_SCS_CALL __stdcall
#else
#define MORVA_SCS_CALL
#endif

namespace Plugin::Scs {

using Result = std::int32_t;
constexpr Result resultOk = 0;
constexpr Result resultUnsupported = -1;
constexpr Result resultGenericError = -7;

constexpr std::uint32_t apiVersion100 = 0x00010000;
// The index of a channel or attribute that is not an array.
constexpr std::uint32_t noIndex = 0xFFFFFFFF;

// Events.
constexpr std::uint32_t eventFrameStart = 1;
constexpr std::uint32_t eventFrameEnd = 2;
constexpr std::uint32_t eventPaused = 3;
constexpr std::uint32_t eventStarted = 4;
constexpr std::uint32_t eventConfiguration = 5;

// Value types.
constexpr std::uint32_t valueFloat = 5;
constexpr std::uint32_t valueFloatVector = 7;
constexpr std::uint32_t valueDoublePlacement = 11;

// Types of the game's log lines.
constexpr std::int32_t logMessage = 0;
constexpr std::int32_t logError = 2;

// Frame-start flag: the game's timers started again from another value.
constexpr std::uint32_t frameStartTimerRestart = 1;

struct FloatVector {
    float x;
    float y;
    float z;
};

// A double-precision position followed by an orientation in turns.
struct DoublePlacement {
    double x;
    double y;
    double z;
    float heading;
    float pitch;
    float roll;
    std::uint32_t padding;
};

// A typed value: which member holds it is given by type.
struct Value {
    std::uint32_t type;
    std::uint32_t padding;
    union {
        float floatValue;
        FloatVector floatVector;
        DoublePlacement doublePlacement;
    };
};

struct NamedValue {
    const char* name;  // null ends an attribute list
    std::uint32_t index;
    Value value;
};

// The information of a configuration event.
struct Configuration {
    const char* id;
    const NamedValue* attributes;
};

// The information of a frame-start event; times in microseconds.
struct FrameStart {
    std::uint32_t flags;
    std::uint32_t padding;
    std::uint64_t renderTime;
    std::uint64_t simulationTime;
    std::uint64_t pausedSimulationTime;
};

using EventCallback = void(MORVA_SCS_CALL*)(std::uint32_t event, const void* eventInfo, void* context);
using ChannelCallback = void(MORVA_SCS_CALL*)(const char* name, std::uint32_t index, const Value* value, void* context);
using LogFunction = void(MORVA_SCS_CALL*)(std::int32_t type, const char* message);
using RegisterForEvent = Result(MORVA_SCS_CALL*)(std::uint32_t event, EventCallback callback, void* context);
using UnregisterFromEvent = Result(MORVA_SCS_CALL*)(std::uint32_t event);
using RegisterForChannel = Result(MORVA_SCS_CALL*)(const char* name, std::uint32_t index, std::uint32_t type,
                                                   std::uint32_t flags, ChannelCallback callback, void* context);
using UnregisterFromChannel = Result(MORVA_SCS_CALL*)(const char* name, std::uint32_t index, std::uint32_t type);

// The initialisation parameters of API version 1.00.
struct InitParameters {
    const char* gameName;
    const char* gameId;
    std::uint32_t gameVersion;  // major version in the high 16 bits, minor in the low 16
    LogFunction log;
    RegisterForEvent registerForEvent;
    UnregisterFromEvent unregisterFromEvent;
    RegisterForChannel registerForChannel;
    UnregisterFromChannel unregisterFromChannel;
};

// The entry points the game looks up.
using InitFunction = Result(MORVA_SCS_CALL*)(std::uint32_t version, const InitParameters* parameters);
using ShutdownFunction = void(MORVA_SCS_CALL*)();

constexpr bool is64Bit = sizeof(void*) == 8;
static_assert(offsetof(InitParameters, gameId) == (is64Bit ? 8 : 4));
static_assert(offsetof(InitParameters, gameVersion) == (is64Bit ? 16 : 8));
static_assert(offsetof(InitParameters, log) == (is64Bit ? 24 : 12));
static_assert(offsetof(InitParameters, registerForEvent) == (is64Bit ? 32 : 16));
static_assert(offsetof(InitParameters, registerForChannel) == (is64Bit ? 48 : 24));
static_assert(offsetof(FrameStart, pausedSimulationTime) == 24);
static_assert(sizeof(Value) == 48);
static_assert(offsetof(Value, type) == 0);
static_assert(offsetof(Value, floatValue) == 8);
static_assert(offsetof(Value, floatVector) == 8);
static_assert(offsetof(Value, doublePlacement) + offsetof(DoublePlacement, heading) == 32);
static_assert(offsetof(Value, doublePlacement) + offsetof(DoublePlacement, pitch) == 36);
static_assert(offsetof(Value, doublePlacement) + offsetof(DoublePlacement, roll) == 40);
static_assert(offsetof(NamedValue, index) == (is64Bit ? 8 : 4));
static_assert(offsetof(NamedValue, value) == (is64Bit ? 16 : 8));
static_assert(offsetof(Configuration, attributes) == (is64Bit ? 8 : 4));

}  // namespace Plugin::Scs
