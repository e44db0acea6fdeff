#pragma once

#include "plugins/rfactor/PluginObjectInfo.h"

// rFactor's internals plug-in interface, version 3, as the host (an MSVC program) calls it:
// through the vtable, slot by slot, with the callee popping its arguments (32-bit only).
// So there is no virtual destructor (g++ would give it two slots): slot 0 is MSVC's
// deleting destructor, taking its flags word, and every slot is declared in the host's
// order with its exact parameters. The host's structures are opaque here; a plug-in reads
// the few values it needs at their byte offsets.

namespace Plugin::RFactor {

// The host's structures, passed by reference.
struct PluginObjectProperty;
struct TelemetryInfo;
struct GraphicsInfo;
struct ExtendedTelemetryInfo;
struct ExtendedGraphicsInfo;
struct ScoringInfo;
struct ExtendedScoringInfo;
struct CommentaryRequestInfo;

class InternalsPluginV3 {
public:
    // Slots 0 to 5: the plug-in object. Bit 0 of flags: free the object's memory.
    virtual void* deletingDestructor(unsigned int flags) = 0;
    virtual void Destroy() {}
    virtual PluginObjectInfo* GetInfo() = 0;
    virtual unsigned int GetPropertyCount() const { return 0; }
    // The host's two property lookups are overloads of one name, which its compiler lays
    // out in reverse order of their declaration: by name first, then by index.
    virtual PluginObjectProperty* GetPropertyByName(const char*) { return nullptr; }
    virtual PluginObjectProperty* GetPropertyByIndex(unsigned int) { return nullptr; }

    // Slots 6 to 19: the first internals interface.
    virtual void Startup() {}
    virtual void Shutdown() {}
    virtual void EnterRealtime() {}
    virtual void ExitRealtime() {}
    virtual bool WantsTelemetryUpdates() { return false; }
    virtual void UpdateTelemetry(const TelemetryInfo&) {}
    virtual bool WantsGraphicsUpdates() { return false; }
    virtual void UpdateGraphics(const GraphicsInfo&) {}
    virtual bool HasHardwareInputs() { return false; }
    virtual void UpdateHardware(float) {}
    virtual void EnableHardware() {}
    virtual void DisableHardware() {}
    virtual bool CheckHWControl(const char*, float&) { return false; }
    virtual bool ForceFeedback(float&) { return false; }

    // Slots 20 and 21: the second: scoring.
    virtual bool WantsScoringUpdates() { return false; }
    virtual void UpdateScoring(const ScoringInfo&) {}

    // Slots 22 to 27: the third: sessions, the extended structures and commentary.
    virtual void StartSession() {}
    virtual void EndSession() {}
    virtual void UpdateTelemetry(const ExtendedTelemetryInfo&) {}
    virtual void UpdateGraphics(const ExtendedGraphicsInfo&) {}
    virtual void UpdateScoring(const ExtendedScoringInfo&) {}
    virtual bool RequestCommentary(CommentaryRequestInfo&) { return false; }

protected:
    InternalsPluginV3() = default;
    // Not virtual, and never called through this class: objects die through slot 0 or as
    // their own final class.
    ~InternalsPluginV3() = default;
};

}  // namespace Plugin::RFactor
