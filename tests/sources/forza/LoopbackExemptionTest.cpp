#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/forza/LoopbackExemption.h"
#include "tests/support/CapturingLogger.h"

using Source::Forza::AppContainer;

namespace {

// The system's calls as a table: what each answers, and what was asked of it.
class FakeNetworkIsolation : public Source::Forza::NetworkIsolationCalls {
public:
    bool enumerationWorks = true;
    bool readWorks = true;
    bool writeWorks = true;
    std::vector<AppContainer> containers;
    std::vector<std::wstring> exemptions;

    int reads = 0;
    int writes = 0;

    bool enumerateContainers(std::vector<AppContainer>& out) override {
        if (enumerationWorks)
            out = containers;
        return enumerationWorks;
    }
    bool readExemptions(std::vector<std::wstring>& out) override {
        ++reads;
        if (readWorks)
            out = exemptions;
        return readWorks;
    }
    bool writeExemptions(const std::vector<std::wstring>& sids) override {
        ++writes;
        if (writeWorks)
            exemptions = sids;
        return writeWorks;
    }
};

const AppContainer motorsport{L"Forza Motorsport", L"Microsoft.ForzaMotorsport_8wekyb3d8bbwe", L"S-1-15-2-100"};
const AppContainer horizon{L"Forza Horizon 5", L"Microsoft.624F8B84B80_8wekyb3d8bbwe", L"S-1-15-2-200"};
const AppContainer impostor{L"Forza Tuner Pro", L"SomeVendor.ForzaTuner_a1b2c3d4e5f6g", L"S-1-15-2-666"};
const AppContainer otherStoreApp{L"Calculator", L"Microsoft.WindowsCalculator_8wekyb3d8bbwe", L"S-1-15-2-300"};
const std::wstring otherExemption = L"S-1-15-2-900";

struct Case {
    const char* name;
    std::vector<AppContainer> containers;
    std::vector<std::wstring> exemptions;
    bool enumerationWorks, readWorks, writeWorks;
    bool result;
    int reads, writes;
    std::vector<std::wstring> listAfter;
};

}  // namespace

TEST(LoopbackExemptionTest, OnlyTheGamesStorePackagesAreAddedAndNothingElseIsLost) {
    const std::vector<Case> cases = {
        {"a new game is added behind the others",
         {otherStoreApp, motorsport},
         {otherExemption},
         true,
         true,
         true,
         true,
         1,
         1,
         {otherExemption, motorsport.sid}},
        {"two games, one already there",
         {horizon, motorsport},
         {motorsport.sid, otherExemption},
         true,
         true,
         true,
         true,
         1,
         1,
         {motorsport.sid, otherExemption, horizon.sid}},
        {"a package of another publisher named Forza",
         {impostor},
         {otherExemption},
         true,
         true,
         true,
         true,
         0,
         0,
         {otherExemption}},
        {"the name is matched with its case",
         {{L"forza motorsport", motorsport.familyName, motorsport.sid}},
         {},
         true,
         true,
         true,
         true,
         0,
         0,
         {}},
        {"the publisher id in other letters",
         {{horizon.displayName, L"Microsoft.624F8B84B80_8WEKYB3D8BBWE", L"S-1"}},
         {},
         true,
         true,
         true,
         true,
         1,
         1,
         {L"S-1"}},
        {"two entries of one container collapse",
         {motorsport, motorsport},
         {},
         true,
         true,
         true,
         true,
         1,
         1,
         {motorsport.sid}},
        {"already exempt: nothing is written",
         {motorsport},
         {otherExemption, motorsport.sid},
         true,
         true,
         true,
         true,
         1,
         0,
         {otherExemption, motorsport.sid}},
        {"no container at all", {}, {otherExemption}, true, true, true, true, 0, 0, {otherExemption}},
        {"a failed enumeration changes nothing",
         {motorsport},
         {otherExemption},
         false,
         true,
         true,
         false,
         0,
         0,
         {otherExemption}},
        {"a failed read never leads to a write",
         {motorsport},
         {otherExemption},
         true,
         false,
         true,
         false,
         1,
         0,
         {otherExemption}},
        {"a refused write is reported",
         {motorsport},
         {otherExemption},
         true,
         true,
         false,
         false,
         1,
         1,
         {otherExemption}},
    };
    for (const Case& c : cases) {
        testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
        FakeNetworkIsolation calls;
        calls.containers = c.containers;
        calls.exemptions = c.exemptions;
        calls.enumerationWorks = c.enumerationWorks;
        calls.readWorks = c.readWorks;
        calls.writeWorks = c.writeWorks;
        EXPECT_EQ(Source::Forza::addLoopbackExemptions(calls, L"Forza"), c.result) << c.name;
        EXPECT_EQ(calls.reads, c.reads) << c.name;
        EXPECT_EQ(calls.writes, c.writes) << c.name;
        EXPECT_EQ(calls.exemptions, c.listAfter) << c.name;
        // Each SID that went into the list is logged, and only those.
        for (const AppContainer& container : {motorsport, horizon, impostor, otherStoreApp}) {
            const bool added =
                c.writeWorks && calls.writes == 1 &&
                std::find(c.exemptions.begin(), c.exemptions.end(), container.sid) == c.exemptions.end() &&
                std::find(c.listAfter.begin(), c.listAfter.end(), container.sid) != c.listAfter.end();
            const std::string sid(container.sid.begin(), container.sid.end());
            EXPECT_EQ(log->contains("Loopback exemption added for app container " + sid + " "), added)
                << c.name << ": " << sid;
        }
    }
}

TEST(LoopbackExemptionTest, AGameIsAStorePackageWhoseDisplayNameHoldsTheName) {
    EXPECT_TRUE(Source::Forza::isStoreGameContainer(motorsport, L"Forza"));
    EXPECT_TRUE(Source::Forza::isStoreGameContainer(horizon, L"Forza"));
    EXPECT_FALSE(Source::Forza::isStoreGameContainer(impostor, L"Forza"));
    EXPECT_FALSE(Source::Forza::isStoreGameContainer(otherStoreApp, L"Forza"));
    // The publisher id must end the family name, not merely appear in it.
    EXPECT_FALSE(Source::Forza::isStoreGameContainer({L"Forza", L"Evil.Forza_8wekyb3d8bbwe_x", L"S-1"}, L"Forza"));
    EXPECT_FALSE(Source::Forza::isStoreGameContainer({L"Forza", L"", L"S-1"}, L"Forza"));
    EXPECT_FALSE(Source::Forza::isStoreGameContainer(motorsport, L""));
}
