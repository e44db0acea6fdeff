#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/plugins/xplane/XPlaneHostProcess.h"
#include "tests/plugins/xplane/XPlaneTestTools.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

using testing::HasSubstr;
using testing::Not;
using testsupport::XPlaneHostProcess;
using namespace xplanetest;

TEST(XPlanePlugin, FailedSendsAreLoggedOncePerErrorAndTheRecordStillUpdates) {
    testsupport::TempFolder folder;
    writeConfig(folder, config(goodRoot, "255", "255", "255", "255", "10001"));
    XPlaneHostProcess host(folder.path());
    ASSERT_THAT(host.command("start"), HasSubstr("start 1|"));
    host.command("enable");
    for (int i = 0; i < 3; ++i) {
        host.command("loop 0.02");
    }
    Reader reader;
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.record().counter, 3);
    // Refused as 10013 on a machine with a network, unreachable (10051) in a test run's
    // private network namespace: either way one line for the three frames.
    const std::string log = host.log();
    EXPECT_EQ(countOf(log, "Error: UDP sending "), 1) << log;
    EXPECT_TRUE(countOf(log, "Error: UDP sending 10013") == 1 || countOf(log, "Error: UDP sending 10051") == 1) << log;
    host.command("disable");
    host.command("stop");
}

struct ConfigCase {
    const char* name;
    std::string file;  // empty: no file
    unsigned short port;
    std::vector<std::string> logged;
};

void PrintTo(const ConfigCase& c, std::ostream* out) {
    *out << c.name;
}

std::string shippedConfig() {
    const std::wstring folder = testsupport::executableFolder();
    return testsupport::readWholeFile(std::string(folder.begin(), folder.end()) + "MorvaXPlanePlugin64.cfg");
}

class XPlanePluginConfig : public testing::TestWithParam<ConfigCase> {};

TEST_P(XPlanePluginConfig, SetsTheTargetOnlyFromAWholeGoodFile) {
    const ConfigCase& c = GetParam();
    testsupport::TempFolder folder;
    if (!c.file.empty()) {
        writeConfig(folder, c.file);
    }
    Receiver receiver(c.port);
    ASSERT_TRUE(receiver.bound);
    XPlaneHostProcess host(folder.path());
    ASSERT_THAT(host.command("start"), HasSubstr("start 1|"));
    host.command("enable");
    host.command("loop 0.02");
    EXPECT_EQ(receiver.next().size(), sizeof(XPlaneTelemetry));
    const std::string log = host.log();
    for (const std::string& line : c.logged) {
        EXPECT_THAT(log, HasSubstr(line));
    }
    if (c.logged.empty()) {
        EXPECT_THAT(log, Not(HasSubstr("WARNING")));
    }
    host.command("disable");
    host.command("stop");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XPlanePluginConfig,
    testing::Values(
        ConfigCase{"Good", config(goodRoot, "127", "0", "0", "1", "10002"), 10002, {}},
        // The file that ships beside the plug-in: MorvaManager on the same PC.
        ConfigCase{"Shipped", shippedConfig(), 10001, {}},
        ConfigCase{"Missing", "", 10001, {"Error reading XML file: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"ByteOutOfRange",
                   config(goodRoot, "127", "256", "0", "1", "10002"),
                   10001,
                   {"Field: address_2 out of range [ 0  255 ] ", "Error parsing file: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"PortMissing",
                   "<Pelto_Systems_Config_File " + goodRoot +
                       "><address_1>127</address_1><address_2>0</address_2><address_3>0</address_3>"
                       "<address_4>1</address_4></Pelto_Systems_Config_File>",
                   10001,
                   {"Missing field: port", "Error parsing file: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"VersionZero",
                   config("type=\"XPlane Plugin 64 bits Config\" version=\"0\"", "127", "0", "0", "1", "10002"),
                   10001,
                   {"File info missing: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"VersionNotANumber",
                   config("type=\"XPlane Plugin 64 bits Config\" version=\"one\"", "127", "0", "0", "1", "10002"),
                   10001,
                   {"File info missing: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"NoType",
                   config("version=\"1\"", "127", "0", "0", "1", "10002"),
                   10001,
                   {"File info missing: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"WrongType",
                   config("type=\"Source Profile\" version=\"1\"", "127", "0", "0", "1", "10002"),
                   10001,
                   {"Wrong file Type: Source Profile found in: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"NotXml", "this is not xml <", 10001, {"Error reading XML file: MorvaXPlanePlugin64.cfg"}}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });
