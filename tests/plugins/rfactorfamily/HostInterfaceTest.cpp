// The hosts' interfaces as g++ lays them out, called slot by slot by the independently
// written slot table: each slot must reach the function of that name, with its arguments.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/rfactor/InternalsPluginV3.h"
#include "plugins/rfactor/PluginObjectInfo.h"
#include "plugins/rfactor2/InternalsPluginV06.h"
#include "tests/plugins/rfactorfamily/SlotCaller.h"

namespace {

using namespace Plugin;

struct Journal {
    std::vector<std::string> calls;
    void add(const char* name) { calls.emplace_back(name); }
    void add(const char* name, double value) { calls.push_back(std::string(name) + " " + std::to_string(value)); }
};

// A slot that records its name and returns 0.
#define PROBE(name, signature) \
    signature override {       \
        journal.add(name);     \
        return {};             \
    }

// Every slot of rFactor 2's interface overridden, each recording its name.
class ProbeV06 final : public RFactor2::InternalsPluginV06 {
public:
    Journal journal;
    void* deletingDestructor(unsigned int flags) override {
        journal.add("deleting destructor", flags);
        return this;
    }
    void Startup(std::int32_t v) override { journal.add("Startup", v); }
    void Shutdown() override { journal.add("Shutdown"); }
    void Load() override { journal.add("Load"); }
    void Unload() override { journal.add("Unload"); }
    void StartSession() override { journal.add("StartSession"); }
    void EndSession() override { journal.add("EndSession"); }
    void EnterRealtime() override { journal.add("EnterRealtime"); }
    void ExitRealtime() override { journal.add("ExitRealtime"); }
    PROBE("WantsScoringUpdates", bool WantsScoringUpdates())
    void UpdateScoring(const RFactor2::ScoringInfo&) override { journal.add("UpdateScoring"); }
    PROBE("WantsTelemetryUpdates", std::int32_t WantsTelemetryUpdates())
    void UpdateTelemetry(const RFactor2::TelemetryInfo&) override { journal.add("UpdateTelemetry"); }
    PROBE("WantsGraphicsUpdates", bool WantsGraphicsUpdates())
    void UpdateGraphics(const RFactor2::GraphicsInfo&) override { journal.add("UpdateGraphics"); }
    PROBE("RequestCommentary", bool RequestCommentary(RFactor2::CommentaryRequestInfo&))
    PROBE("HasHardwareInputs", bool HasHardwareInputs())
    void UpdateHardware(double dt) override { journal.add("UpdateHardware", dt); }
    void EnableHardware() override { journal.add("EnableHardware"); }
    void DisableHardware() override { journal.add("DisableHardware"); }
    PROBE("CheckHWControl", bool CheckHWControl(const char*, double&))
    PROBE("ForceFeedback", bool ForceFeedback(double&))
    void Error(const char*) override { journal.add("Error"); }
    void SetPhysicsOptions(RFactor2::PhysicsOptions&) override { journal.add("SetPhysicsOptions"); }
    PROBE("WantsToViewVehicle", unsigned char WantsToViewVehicle(RFactor2::CameraControlInfo&))
    void UpdateGraphics(const RFactor2::GraphicsInfoV2&) override { journal.add("UpdateGraphics extended"); }
    PROBE("WantsToDisplayMessage", bool WantsToDisplayMessage(RFactor2::MessageInfo&))
    void SetEnvironment(const RFactor2::EnvironmentInfo&) override { journal.add("SetEnvironment"); }
    void InitScreen(const RFactor2::ScreenInfo&) override { journal.add("InitScreen"); }
    void UninitScreen(const RFactor2::ScreenInfo&) override { journal.add("UninitScreen"); }
    void DeactivateScreen(const RFactor2::ScreenInfo&) override { journal.add("DeactivateScreen"); }
    void ReactivateScreen(const RFactor2::ScreenInfo&) override { journal.add("ReactivateScreen"); }
    void RenderScreenBeforeOverlays(const RFactor2::ScreenInfo&) override { journal.add("RenderScreenBeforeOverlays"); }
    void RenderScreenAfterOverlays(const RFactor2::ScreenInfo&) override { journal.add("RenderScreenAfterOverlays"); }
    void PreReset(const RFactor2::ScreenInfo&) override { journal.add("PreReset"); }
    void PostReset(const RFactor2::ScreenInfo&) override { journal.add("PostReset"); }
    PROBE("InitCustomControl", bool InitCustomControl(RFactor2::CustomControlInfo&))
    PROBE("WantsWeatherAccess", bool WantsWeatherAccess())
    bool AccessWeather(double size, RFactor2::WeatherControlInfo&) override {
        journal.add("AccessWeather", size);
        return false;
    }
    void ThreadStarted(std::int32_t type) override { journal.add("ThreadStarted", type); }
    void ThreadStopping(std::int32_t type) override { journal.add("ThreadStopping", type); }
};

class ProbeV3 final : public RFactor::InternalsPluginV3 {
public:
    mutable Journal journal;
    void* deletingDestructor(unsigned int flags) override {
        journal.add("deleting destructor", flags);
        return this;
    }
    void Destroy() override { journal.add("Destroy"); }
    PROBE("GetInfo", RFactor::PluginObjectInfo* GetInfo())
    PROBE("GetPropertyCount", unsigned int GetPropertyCount() const)
    PROBE("GetProperty by name", RFactor::PluginObjectProperty* GetPropertyByName(const char*))
    RFactor::PluginObjectProperty* GetPropertyByIndex(unsigned int i) override {
        journal.add("GetProperty by index", i);
        return nullptr;
    }
    void Startup() override { journal.add("Startup"); }
    void Shutdown() override { journal.add("Shutdown"); }
    void EnterRealtime() override { journal.add("EnterRealtime"); }
    void ExitRealtime() override { journal.add("ExitRealtime"); }
    PROBE("WantsTelemetryUpdates", bool WantsTelemetryUpdates())
    void UpdateTelemetry(const RFactor::TelemetryInfo&) override { journal.add("UpdateTelemetry"); }
    PROBE("WantsGraphicsUpdates", bool WantsGraphicsUpdates())
    void UpdateGraphics(const RFactor::GraphicsInfo&) override { journal.add("UpdateGraphics"); }
    PROBE("HasHardwareInputs", bool HasHardwareInputs())
    void UpdateHardware(float dt) override { journal.add("UpdateHardware", dt); }
    void EnableHardware() override { journal.add("EnableHardware"); }
    void DisableHardware() override { journal.add("DisableHardware"); }
    PROBE("CheckHWControl", bool CheckHWControl(const char*, float&))
    PROBE("ForceFeedback", bool ForceFeedback(float&))
    PROBE("WantsScoringUpdates", bool WantsScoringUpdates())
    void UpdateScoring(const RFactor::ScoringInfo&) override { journal.add("UpdateScoring"); }
    void StartSession() override { journal.add("StartSession"); }
    void EndSession() override { journal.add("EndSession"); }
    void UpdateTelemetry(const RFactor::ExtendedTelemetryInfo&) override { journal.add("UpdateTelemetry extended"); }
    void UpdateGraphics(const RFactor::ExtendedGraphicsInfo&) override { journal.add("UpdateGraphics extended"); }
    void UpdateScoring(const RFactor::ExtendedScoringInfo&) override { journal.add("UpdateScoring extended"); }
    PROBE("RequestCommentary", bool RequestCommentary(RFactor::CommentaryRequestInfo&))
};

class ProbeInfo final : public RFactor::PluginObjectInfo {
public:
    mutable Journal journal;
    void* deletingDestructor(unsigned int flags) override {
        journal.add("deleting destructor", flags);
        return this;
    }
    PROBE("GetName", const char* GetName() const)
    PROBE("GetFullName", const char* GetFullName() const)
    PROBE("GetDesc", const char* GetDesc() const)
    PROBE("GetType", unsigned int GetType() const)
    PROBE("GetSubType", const char* GetSubType() const)
    PROBE("GetVersion", unsigned int GetVersion() const)
    PROBE("Create", void* Create() const)
};

#undef PROBE

// What the probe records for a slot called with the arguments below.
std::string expectedEntry(const hostabi::Slot& slot) {
    const std::string name = slot.name;
    switch (slot.arguments) {
        case hostabi::Arguments::Flags:
            return name + " " + std::to_string(1.0);
        case hostabi::Arguments::Double:
        case hostabi::Arguments::DoublePointer:
            return name + " " + std::to_string(2.5);
        case hostabi::Arguments::Float:
            return name + " " + std::to_string(0.25);
        case hostabi::Arguments::Int32:
            return name + " " + std::to_string(7.0);
        default:
            return name;
    }
}

template <typename Probe, std::size_t N>
void callEverySlot(Probe& probe, void* object, const hostabi::Slot (&table)[N]) {
    alignas(16) static unsigned char block[4096] = {};
    static double reference = 0.0;
    hostabi::SlotCall call;
    call.flags = 1;
    call.pointer = block;
    call.integer = 7;
    call.single = 0.25f;
    call.number = 2.5;
    call.secondPointer = &reference;
    for (const hostabi::Slot& slot : table) {
        SCOPED_TRACE(slot.name);
        probe.journal.calls.clear();
        const hostabi::SlotResult result = hostabi::callSlot(object, slot, call);
        ASSERT_EQ(probe.journal.calls, std::vector<std::string>{expectedEntry(slot)});
        // On 32-bit the slot's declaration pops what the host pushes.
        EXPECT_EQ(result.poppedBytes, slot.poppedBytes);
    }
}

}  // namespace

TEST(HostInterface, EverySlotOfRFactor2sInterfaceReachesItsFunction) {
    ProbeV06 probe;
    callEverySlot(probe, &probe, hostabi::internalsPluginV06);
}

TEST(HostInterface, EverySlotOfRFactorsInterfacesReachesItsFunction) {
    ProbeV3 plugin;
    callEverySlot(plugin, &plugin, hostabi::internalsPluginV3);
    ProbeInfo info;
    callEverySlot(info, &info, hostabi::pluginObjectInfo);
}

TEST(HostInterface, RFactor2sObjectHasTheVtableFirstAndTheHostsPointerAfterIt) {
    ProbeV06 probe;
    auto* base = static_cast<RFactor2::PluginObject*>(&probe);
    EXPECT_EQ(reinterpret_cast<char*>(base) - reinterpret_cast<char*>(&probe),
              static_cast<std::ptrdiff_t>(sizeof(void*)));
    EXPECT_EQ(reinterpret_cast<char*>(&base->hostInfo), reinterpret_cast<char*>(base));
    // The host writes its pointer; the object's vtable stays where the host calls it.
    base->hostInfo = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x5EA7));
    probe.journal.calls.clear();
    hostabi::callSlot(&probe, hostabi::internalsPluginV06[2], {});
    EXPECT_EQ(probe.journal.calls, std::vector<std::string>{"Shutdown"});
}
