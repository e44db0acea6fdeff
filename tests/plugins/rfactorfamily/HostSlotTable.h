#pragma once

#include <cstddef>

// The vtables that the rFactor 2 and rFactor hosts call, written from the hosts' interface
// descriptions: each slot's index, what it takes and returns, and the bytes that a 32-bit
// callee pops (thiscall: the object in ecx, the arguments on the stack). The fake hosts
// call by this table, and the win32 build checks every slot function of the linked
// plug-ins against its bytes (cmake/CheckPluginBinary.cmake reads the rows below, one per
// line).

namespace hostabi {

// What a slot takes, in order.
enum class Arguments {
    None,
    Flags,    // the deleting destructor's flags word
    Pointer,  // a pointer or a reference
    Int32,    // the host's long
    Float,
    Double,
    PointerPointer,  // a string and a reference
    DoublePointer,   // a double and a reference
};

enum class Returns { Nothing, Bool, Byte, Int32, Pointer };

struct Slot {
    int index;
    const char* name;
    Arguments arguments;
    Returns returns;
    int poppedBytes;
};

// The bytes that an argument list takes on the 32-bit stack.
constexpr int stackBytes(Arguments arguments) {
    switch (arguments) {
        case Arguments::None:
            return 0;
        case Arguments::Flags:
        case Arguments::Pointer:
        case Arguments::Int32:
        case Arguments::Float:
            return 4;
        case Arguments::Double:
        case Arguments::PointerPointer:
            return 8;
        case Arguments::DoublePointer:
            return 12;
    }
    return -1;
}

using A = Arguments;
using R = Returns;

// rFactor 2: InternalsPluginV06 behind the plug-in object's pointer.
inline constexpr Slot internalsPluginV06[] = {
    // slot table InternalsPluginV06
    {0, "deleting destructor", A::Flags, R::Pointer, 4},
    {1, "Startup", A::Int32, R::Nothing, 4},
    {2, "Shutdown", A::None, R::Nothing, 0},
    {3, "Load", A::None, R::Nothing, 0},
    {4, "Unload", A::None, R::Nothing, 0},
    {5, "StartSession", A::None, R::Nothing, 0},
    {6, "EndSession", A::None, R::Nothing, 0},
    {7, "EnterRealtime", A::None, R::Nothing, 0},
    {8, "ExitRealtime", A::None, R::Nothing, 0},
    {9, "WantsScoringUpdates", A::None, R::Bool, 0},
    {10, "UpdateScoring", A::Pointer, R::Nothing, 4},
    {11, "WantsTelemetryUpdates", A::None, R::Int32, 0},
    {12, "UpdateTelemetry", A::Pointer, R::Nothing, 4},
    {13, "WantsGraphicsUpdates", A::None, R::Bool, 0},
    {14, "UpdateGraphics", A::Pointer, R::Nothing, 4},
    {15, "RequestCommentary", A::Pointer, R::Bool, 4},
    {16, "HasHardwareInputs", A::None, R::Bool, 0},
    {17, "UpdateHardware", A::Double, R::Nothing, 8},
    {18, "EnableHardware", A::None, R::Nothing, 0},
    {19, "DisableHardware", A::None, R::Nothing, 0},
    {20, "CheckHWControl", A::PointerPointer, R::Bool, 8},
    {21, "ForceFeedback", A::Pointer, R::Bool, 4},
    {22, "Error", A::Pointer, R::Nothing, 4},
    // version 2
    {23, "SetPhysicsOptions", A::Pointer, R::Nothing, 4},
    // version 3
    {24, "WantsToViewVehicle", A::Pointer, R::Byte, 4},
    {25, "UpdateGraphics extended", A::Pointer, R::Nothing, 4},
    {26, "WantsToDisplayMessage", A::Pointer, R::Bool, 4},
    // version 4
    {27, "SetEnvironment", A::Pointer, R::Nothing, 4},
    // version 5; the host repeats InitCustomControl at start-up until it answers false
    {28, "InitScreen", A::Pointer, R::Nothing, 4},
    {29, "UninitScreen", A::Pointer, R::Nothing, 4},
    {30, "DeactivateScreen", A::Pointer, R::Nothing, 4},
    {31, "ReactivateScreen", A::Pointer, R::Nothing, 4},
    {32, "RenderScreenBeforeOverlays", A::Pointer, R::Nothing, 4},
    {33, "RenderScreenAfterOverlays", A::Pointer, R::Nothing, 4},
    {34, "PreReset", A::Pointer, R::Nothing, 4},
    {35, "PostReset", A::Pointer, R::Nothing, 4},
    {36, "InitCustomControl", A::Pointer, R::Bool, 4},
    // version 6
    {37, "WantsWeatherAccess", A::None, R::Bool, 0},
    {38, "AccessWeather", A::DoublePointer, R::Bool, 12},
    {39, "ThreadStarted", A::Int32, R::Nothing, 4},
    {40, "ThreadStopping", A::Int32, R::Nothing, 4},
    // end of slot table
};

// rFactor: InternalsPluginV3, the plug-in object itself.
inline constexpr Slot internalsPluginV3[] = {
    // slot table InternalsPluginV3
    {0, "deleting destructor", A::Flags, R::Pointer, 4},
    {1, "Destroy", A::None, R::Nothing, 0},
    {2, "GetInfo", A::None, R::Pointer, 0},
    {3, "GetPropertyCount", A::None, R::Int32, 0},
    // two overloads of one name, which the host's compiler lays out in reverse order
    {4, "GetProperty by name", A::Pointer, R::Pointer, 4},
    {5, "GetProperty by index", A::Int32, R::Pointer, 4},
    {6, "Startup", A::None, R::Nothing, 0},
    {7, "Shutdown", A::None, R::Nothing, 0},
    {8, "EnterRealtime", A::None, R::Nothing, 0},
    {9, "ExitRealtime", A::None, R::Nothing, 0},
    {10, "WantsTelemetryUpdates", A::None, R::Bool, 0},
    {11, "UpdateTelemetry", A::Pointer, R::Nothing, 4},
    {12, "WantsGraphicsUpdates", A::None, R::Bool, 0},
    {13, "UpdateGraphics", A::Pointer, R::Nothing, 4},
    {14, "HasHardwareInputs", A::None, R::Bool, 0},
    {15, "UpdateHardware", A::Float, R::Nothing, 4},
    {16, "EnableHardware", A::None, R::Nothing, 0},
    {17, "DisableHardware", A::None, R::Nothing, 0},
    {18, "CheckHWControl", A::PointerPointer, R::Bool, 8},
    {19, "ForceFeedback", A::Pointer, R::Bool, 4},
    {20, "WantsScoringUpdates", A::None, R::Bool, 0},
    {21, "UpdateScoring", A::Pointer, R::Nothing, 4},
    {22, "StartSession", A::None, R::Nothing, 0},
    {23, "EndSession", A::None, R::Nothing, 0},
    {24, "UpdateTelemetry extended", A::Pointer, R::Nothing, 4},
    {25, "UpdateGraphics extended", A::Pointer, R::Nothing, 4},
    {26, "UpdateScoring extended", A::Pointer, R::Nothing, 4},
    {27, "RequestCommentary", A::Pointer, R::Bool, 4},
    // end of slot table
};

// rFactor: the description of a plug-in object, returned by GetPluginObjectInfo.
inline constexpr Slot pluginObjectInfo[] = {
    // slot table PluginObjectInfo
    {0, "deleting destructor", A::Flags, R::Pointer, 4},
    {1, "GetName", A::None, R::Pointer, 0},
    {2, "GetFullName", A::None, R::Pointer, 0},
    {3, "GetDesc", A::None, R::Pointer, 0},
    {4, "GetType", A::None, R::Int32, 0},
    {5, "GetSubType", A::None, R::Pointer, 0},
    {6, "GetVersion", A::None, R::Int32, 0},
    {7, "Create", A::None, R::Pointer, 0},
    // end of slot table
};

template <std::size_t N>
constexpr bool wellFormed(const Slot (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].index != static_cast<int>(i) || table[i].poppedBytes != stackBytes(table[i].arguments)) {
            return false;
        }
    }
    return true;
}
static_assert(wellFormed(internalsPluginV06) && sizeof internalsPluginV06 / sizeof(Slot) == 41);
static_assert(wellFormed(internalsPluginV3) && sizeof internalsPluginV3 / sizeof(Slot) == 28);
static_assert(wellFormed(pluginObjectInfo) && sizeof pluginObjectInfo / sizeof(Slot) == 8);

}  // namespace hostabi
