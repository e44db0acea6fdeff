#pragma once

#include <cstdint>

// rFactor 2's internals plug-in interface, version 6, as the host (an MSVC program) calls
// it: through the vtable, slot by slot, with the callee popping its arguments on 32-bit.
// So there is no virtual destructor (g++ would give it two slots): slot 0 is MSVC's
// deleting destructor, taking its flags word, and every slot is declared in the host's
// order with its exact parameters. The host's structures are opaque here; a plug-in reads
// the few values it needs at their byte offsets. The host's "long" is 32 bits on both
// Windows targets.

namespace Plugin::RFactor2 {

// The host's structures, passed by reference.
struct ScoringInfo;
struct TelemetryInfo;
struct GraphicsInfo;
struct GraphicsInfoV2;
struct CommentaryRequestInfo;
struct PhysicsOptions;
struct CameraControlInfo;
struct MessageInfo;
struct EnvironmentInfo;
struct ScreenInfo;
struct CustomControlInfo;
struct WeatherControlInfo;

// The host's plug-in object: not polymorphic, one pointer that the host sets after
// creation. A class derived from it with virtual functions has its vtable pointer at
// offset 0 and this pointer after it, with g++ as with MSVC.
class PluginObject {
public:
    void* hostInfo = nullptr;
};

class InternalsPluginV06 : public PluginObject {
public:
    // Slot 0. Bit 0 of flags: free the object's memory after destroying it.
    virtual void* deletingDestructor(unsigned int flags) = 0;

    // Slots 1 to 8: the game's flow.
    virtual void Startup(std::int32_t) {}
    virtual void Shutdown() {}
    virtual void Load() {}
    virtual void Unload() {}
    virtual void StartSession() {}
    virtual void EndSession() {}
    virtual void EnterRealtime() {}
    virtual void ExitRealtime() {}

    // Slots 9 to 15: output from the game.
    virtual bool WantsScoringUpdates() { return false; }
    virtual void UpdateScoring(const ScoringInfo&) {}
    // 0 none, 1 the player's vehicle, 2 every vehicle.
    virtual std::int32_t WantsTelemetryUpdates() { return 0; }
    virtual void UpdateTelemetry(const TelemetryInfo&) {}
    virtual bool WantsGraphicsUpdates() { return false; }
    virtual void UpdateGraphics(const GraphicsInfo&) {}
    virtual bool RequestCommentary(CommentaryRequestInfo&) { return false; }

    // Slots 16 to 21: input to the game.
    virtual bool HasHardwareInputs() { return false; }
    virtual void UpdateHardware(double) {}
    virtual void EnableHardware() {}
    virtual void DisableHardware() {}
    virtual bool CheckHWControl(const char*, double&) { return false; }
    virtual bool ForceFeedback(double&) { return false; }

    // Slot 22: an error in one of the plug-in's callbacks, explained by the host.
    virtual void Error(const char*) {}

    // Slot 23, from version 2.
    virtual void SetPhysicsOptions(PhysicsOptions&) {}

    // Slots 24 to 26, from version 3: camera, the extended graphics, the message box.
    virtual unsigned char WantsToViewVehicle(CameraControlInfo&) { return 0; }
    virtual void UpdateGraphics(const GraphicsInfoV2&) {}
    virtual bool WantsToDisplayMessage(MessageInfo&) { return false; }

    // Slot 27, from version 4.
    virtual void SetEnvironment(const EnvironmentInfo&) {}

    // Slots 28 to 36, from version 5: the screen, and custom controls (the host calls slot
    // 36 at start-up again and again until it answers false).
    virtual void InitScreen(const ScreenInfo&) {}
    virtual void UninitScreen(const ScreenInfo&) {}
    virtual void DeactivateScreen(const ScreenInfo&) {}
    virtual void ReactivateScreen(const ScreenInfo&) {}
    virtual void RenderScreenBeforeOverlays(const ScreenInfo&) {}
    virtual void RenderScreenAfterOverlays(const ScreenInfo&) {}
    virtual void PreReset(const ScreenInfo&) {}
    virtual void PostReset(const ScreenInfo&) {}
    virtual bool InitCustomControl(CustomControlInfo&) { return false; }

    // Slots 37 to 40, from version 6: weather and the host's threads. The custom variables
    // of version 7 are not part of this interface.
    virtual bool WantsWeatherAccess() { return false; }
    virtual bool AccessWeather(double, WeatherControlInfo&) { return false; }
    virtual void ThreadStarted(std::int32_t) {}
    virtual void ThreadStopping(std::int32_t) {}

protected:
    InternalsPluginV06() = default;
    // Not virtual, and never called through this class: objects die through slot 0 or as
    // their own final class.
    ~InternalsPluginV06() = default;
};

}  // namespace Plugin::RFactor2
