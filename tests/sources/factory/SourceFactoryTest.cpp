#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "sources/aerofly/AeroflySourceDevice.h"
#include "sources/assettocorsa/AssettoCorsaEvoSourceDevice.h"
#include "sources/assettocorsa/AssettoCorsaSourceDevice2.h"
#include "sources/beamng/BeamNGSourceDevice.h"
#include "sources/codemasters/DirtRallySourceDevice.h"
#include "sources/codemasters/DirtSourceDevice.h"
#include "sources/codemasters/F12020SourceDevice.h"
#include "sources/codemasters/F12023SourceDevice.h"
#include "sources/codemasters/F1SourceDevice.h"
#include "sources/condor/CondorSourceDevice.h"
#include "sources/dcs/DCSSourceDevice.h"
#include "sources/eurotruck/EuroTruckSourceDevice.h"
#include "sources/factory/SourceFactory.h"
#include "sources/falcon/FalconSourceDevice.h"
#include "sources/forza/ForzaSourceDevice.h"
#include "sources/fs2020/FS2020SourceDevice.h"
#include "sources/fsx/FSXSourceDevice.h"
#include "sources/guzzlers/GuzzlersSourceDevice.h"
#include "sources/il2/IL2SourceDevice.h"
#include "sources/iracing/IRacingSourceDevice2.h"
#include "sources/kartkraft/KKSourceDevice.h"
#include "sources/kartracingpro/KRPSourceDevice.h"
#include "sources/lfs/LFSSourceDevice.h"
#include "sources/nfss/NFSSSourceDevice.h"
#include "sources/nitrostuntracing/NSRSourceDevice.h"
#include "sources/nolimits/NoLimitsSourceDevice.h"
#include "sources/pcars/PCarsSourceDevice.h"
#include "sources/rbr/RBRSourceDevice.h"
#include "sources/rfactor/rFactorSourceDevice.h"
#include "sources/rrre/RRRE_SourceDevice.h"
#include "sources/scania/ScaniaTruckSourceDevice.h"
#include "sources/simbin/GTR2_GTL_BMW_SourceDevice.h"
#include "sources/simbin/RACE07_GTREVO_RR_STCC_SourceDevice.h"
#include "sources/thecrew/TCSourceDevice.h"
#include "sources/wrc4/WRC4SourceDevice.h"
#include "sources/xplane/XPlaneSourceDevice2.h"
#include "tests/sources/udp/RecordingSourceLogger.h"

using namespace Source;

TEST(SourceIds, NamesCapabilitiesAndLevers) {
    EXPECT_STREQ(sourceDisplayNames[0], L"Live For Speed");
    EXPECT_STREQ(sourceDisplayNames[1], L"Condor, The Soaring Simulator");
    EXPECT_STREQ(sourceDisplayNames[5], L"rFactor 1-2 GSC LMU");
    EXPECT_STREQ(sourceDisplayNames[8], L"Dirt 2-4 Grid 2-AS-2019");
    EXPECT_STREQ(sourceDisplayNames[20], L"X-Plane");
    EXPECT_STREQ(sourceDisplayNames[27], L"IL-2 Great Battles ");  // with its trailing blank
    EXPECT_STREQ(sourceDisplayNames[30], L"Forza M7 H4-5");
    EXPECT_STREQ(sourceDisplayNames[34], L"Assetto Corsa EVO");
    std::set<std::wstring> distinct;
    for (const wchar_t* name : sourceDisplayNames) {
        ASSERT_NE(name, nullptr);
        distinct.insert(name);
    }
    EXPECT_EQ(distinct.size(), 35u);
    EXPECT_STREQ(getSourceName(27), L"IL-2 Great Battles ");
    EXPECT_EQ(getSourceName(35), nullptr);
    EXPECT_EQ(getSourceName(-1), nullptr);

    const std::set<int> network{0, 1, 8, 9, 11, 12, 15, 20, 22, 25, 27, 28, 30, 31, 32, 33};
    const std::set<int> effects{1, 6, 8, 11, 15, 18, 19, 20, 21, 24, 27, 29, 30, 31, 32};
    for (int id = 0; id < sourceIdCount; ++id) {
        const std::uint32_t expected =
            (network.count(id) ? CAPABILITY_NETWORK_ADDRESS : 0u) | (effects.count(id) ? CAPABILITY_EFFECTS : 0u);
        EXPECT_EQ(sourceCapabilities[id], expected) << id;
        EXPECT_EQ(getSourceCapabilities(id), expected) << id;
    }
    EXPECT_EQ(sourceCapabilities[5], 0u);
    EXPECT_EQ(getSourceCapabilities(35), 0u);
    EXPECT_EQ(getSourceCapabilities(-1), 0u);
    EXPECT_TRUE(isValidSourceId(34));
    EXPECT_FALSE(isValidSourceId(35));
    EXPECT_FALSE(isValidSourceId(-1));

    const struct {
        int id;
        float y, z;
    } levers[] = {{0, 0.9f, 0.45f},   {1, 0.97f, 0.25f},   {6, -0.25f, 0.97f}, {15, 0.97f, 0.25f}, {16, 0.1f, 0.25f},
                  {18, 0.34f, 0.94f}, {20, 0.97f, 0.25f},  {21, 0.97f, 0.25f}, {24, 0.97f, 0.25f}, {27, 0.97f, 0.25f},
                  {28, 0.8f, 0.6f},   {29, -0.25f, 0.97f}, {34, 0.9f, 0.45f}};
    int special = 0;
    for (int id = 0; id < sourceIdCount; ++id) {
        const auto lever = getHandlingLever(static_cast<SourceId>(id));
        EXPECT_EQ(lever.x, 0.0f);
        EXPECT_EQ(lever.w, 0.0f);
        float y = 0.9f, z = 0.45f;
        for (const auto& l : levers) {
            if (l.id == id) {
                y = l.y, z = l.z;
            }
        }
        special += (y != 0.9f);
        EXPECT_EQ(lever.y, y) << id;
        EXPECT_EQ(lever.z, z) << id;
    }
    EXPECT_EQ(special, 11);
}

TEST(SourceFactory, OutOfRangeIdsGiveAnEmptyPointer) {
    for (int id : {35, -1, 1000}) {
        auto device = createSourceDevice(static_cast<SourceId>(id), nullptr);
        EXPECT_TRUE(device.isNull()) << id;
        EXPECT_EQ(device.useCount(), 1);
    }
    // Every built source is a new, 16-byte aligned object owned once; the others are empty.
    for (int id = 0; id < sourceIdCount; ++id) {
        auto first = createSourceDevice(static_cast<SourceId>(id), nullptr);
        if (first.isNull()) {
            continue;
        }
        auto second = createSourceDevice(static_cast<SourceId>(id), nullptr);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first.useCount(), 1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first.get()) % 16, 0u) << id;
        // The Codemasters UDP sources are never lost; the others (X-Plane's too, which
        // watches for its datagrams) start without their channel.
        const bool udp = (sourceCapabilities[id] & CAPABILITY_NETWORK_ADDRESS) && id != int(SourceId::NoLimits) &&
                         id != int(SourceId::XPlane);
        EXPECT_EQ(first->isConnected(), udp) << id;
    }
}

// One line per built source: its id makes its class, with the caller's sink and the lever
// arm of its id, and opens nothing before init.
namespace {

template <typename Device>
bool is(SourceDevice* device) {
    return dynamic_cast<Device*>(device) != nullptr;
}

const struct {
    SourceId id;
    bool (*isItsClass)(SourceDevice*);
} builtSources[] = {
    {SourceId::LFS, &is<LFS::LFSSourceDevice>},
    {SourceId::Condor, &is<Condor::CondorSourceDevice>},
    {SourceId::Race07, &is<Simbin::RACE07_GTREVO_RR_STCC_SourceDevice>},
    {SourceId::GTR2, &is<Simbin::GTR2_GTL_BMW_SourceDevice>},
    {SourceId::RBR, &is<RBR::RBRSourceDevice>},
    {SourceId::RFactor, &is<RFactor::rFactorSourceDevice>},
    {SourceId::FSX, &is<FSX::FSXSourceDevice>},
    {SourceId::IRacing, &is<IRacing::IRacingSourceDevice2>},
    {SourceId::Dirt, &is<CodeMasters::DirtSourceDevice>},
    {SourceId::F1, &is<CodeMasters::F1SourceDevice>},
    {SourceId::AssettoCorsa, &is<AssettoCorsa::AssettoCorsaSourceDevice2>},
    {SourceId::NoLimits, &is<NoLimits::NoLimitsSourceDevice>},
    {SourceId::NitroStuntRacing, &is<NitroStuntRacing::NSRSourceDevice>},
    {SourceId::NFSS, &is<NFSS::NFSSSourceDevice>},
    {SourceId::PCars, &is<PCars::PCarsSourceDevice>},
    {SourceId::DCS, &is<DCS::DCSSourceDevice>},
    {SourceId::KartRacingPro, &is<KartRacingPro::KRPSourceDevice>},
    {SourceId::WRC4, &is<WRC4::WRC4SourceDevice>},
    {SourceId::EuroTruck, &is<EuroTruck::EuroTruckSourceDevice>},
    {SourceId::ScaniaTruck, &is<ScaniaTruck::ScaniaTruckSourceDevice>},
    {SourceId::XPlane, &is<XPlane::XPlaneSourceDevice2>},
    {SourceId::Falcon, &is<Falcon::FalconSourceDevice>},
    {SourceId::TheCrew, &is<TheCrew::TCSourceDevice>},
    {SourceId::RRRE, &is<RRRE::RRRE_SourceDevice>},
    {SourceId::Aerofly, &is<Aerofly::AeroflySourceDevice>},
    {SourceId::F12020, &is<CodeMasters::F12020SourceDevice>},
    {SourceId::Guzzlers, &is<Guzzlers::GuzzlersSourceDevice>},
    {SourceId::IL2, &is<IL2::IL2SourceDevice>},
    {SourceId::KK, &is<KK::KKSourceDevice>},
    {SourceId::FS2020, &is<FS2020::FS2020SourceDevice>},
    {SourceId::Forza, &is<Forza::ForzaSourceDevice>},
    {SourceId::BeamNG, &is<BeamNG::BeamNGSourceDevice>},
    {SourceId::DirtRally, &is<CodeMasters::DirtRallySourceDevice>},
    {SourceId::F12023, &is<CodeMasters::F12023SourceDevice>},
    {SourceId::AssettoCorsaEvo, &is<AssettoCorsaEvo::AssettoCorsaEvoSourceDevice>},
};

}  // namespace

TEST(SourceFactory, EachBuiltIdMakesItsClass) {
    testsupport::RecordingSourceLogger messages;
    std::set<int> built;
    for (const auto& entry : builtSources) {
        auto device = createSourceDevice(entry.id, &messages);
        ASSERT_FALSE(device.isNull()) << int(entry.id);
        EXPECT_TRUE(entry.isItsClass(device.get())) << int(entry.id);
        EXPECT_EQ(device->getLogger(), &messages);
        built.insert(int(entry.id));
    }
    // Every other id is not built in.
    for (int id = 0; id < sourceIdCount; ++id) {
        EXPECT_EQ(createSourceDevice(static_cast<SourceId>(id), nullptr).isNull(), built.count(id) == 0) << id;
    }
    const auto dirt = createSourceDevice(SourceId::Dirt, &messages);
    const auto& lever = static_cast<CodeMasters::DirtSourceDevice*>(dirt.get())->getDecoder().getHandlingLever();
    EXPECT_EQ(lever.y, getHandlingLever(SourceId::Dirt).y);
    EXPECT_EQ(lever.z, getHandlingLever(SourceId::Dirt).z);
    // The two Assetto Corsa games share one class and differ in the pages they open.
    const auto ac = createSourceDevice(SourceId::AssettoCorsa, &messages);
    const auto evo = createSourceDevice(SourceId::AssettoCorsaEvo, &messages);
    EXPECT_STREQ(static_cast<AssettoCorsa::AssettoCorsaSourceDevice*>(ac.get())->getPageNames().physicsPage,
                 L"Local\\acpmf_physics");
    EXPECT_STREQ(static_cast<AssettoCorsa::AssettoCorsaSourceDevice*>(evo.get())->getPageNames().physicsPage,
                 L"Local\\acevo_pmf_physics");
    EXPECT_TRUE(messages.lines.empty());
}
