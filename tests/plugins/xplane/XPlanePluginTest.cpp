#include <winsock2.h>
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "plugins/xplane/XPlaneTelemetry.h"
#include "tests/plugins/xplane/XPlaneHostProcess.h"
#include "tests/support/TempFolder.h"

using testing::HasSubstr;
using testing::Not;
using testsupport::XPlaneHostProcess;

namespace {

const wchar_t* const mutexName = L"XPLANE_MORVA_MUTEX_";
const wchar_t* const mappingName = L"XPLANE_MORVA_SHARED_MEMORY_";

// A UDP socket on 127.0.0.1 that waits a little for each datagram.
class Receiver {
public:
    explicit Receiver(unsigned short port) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Receiver() {
        closesocket(handle);
        WSACleanup();
    }
    // The next datagram, or nothing after the wait.
    std::vector<unsigned char> next(long waitMs = 2000) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(handle, &set);
        timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
        if (select(0, &set, nullptr, nullptr, &wait) != 1) {
            return {};
        }
        std::vector<unsigned char> buffer(2048);
        const int n = recv(handle, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
        buffer.resize(n > 0 ? n : 0);
        return buffer;
    }
    bool bound = false;

private:
    SOCKET handle = INVALID_SOCKET;
};

// The main program's side: the mutex and the mapping, opened read-only by name.
class Reader {
public:
    Reader() {
        mutex = OpenMutexW(SYNCHRONIZE, FALSE, mutexName);
        mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, mappingName);
        if (mapping != nullptr) {
            view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
        }
    }
    ~Reader() {
        if (view != nullptr) {
            UnmapViewOfFile(view);
        }
        if (mapping != nullptr) {
            CloseHandle(mapping);
        }
        if (mutex != nullptr) {
            CloseHandle(mutex);
        }
    }
    bool open() const { return mutex != nullptr && view != nullptr; }
    DWORD poll() const { return WaitForSingleObject(mutex, 0); }
    XPlaneTelemetry record() const {
        XPlaneTelemetry r;
        std::memcpy(&r, view, sizeof r);
        return r;
    }
    std::vector<unsigned char> bytes() const {
        const auto* p = static_cast<const unsigned char*>(view);
        return {p, p + sizeof(XPlaneTelemetry)};
    }

private:
    HANDLE mutex = nullptr;
    HANDLE mapping = nullptr;
    void* view = nullptr;
};

void writeConfig(const testsupport::TempFolder& folder, const std::string& text) {
    std::filesystem::create_directories(folder.file("Resources\\plugins"));
    std::ofstream(folder.file("Resources\\plugins\\MorvaXPlanePlugin64.cfg"), std::ios::binary) << text;
}

std::string config(const std::string& rootAttributes, const char* a1, const char* a2, const char* a3, const char* a4,
                   const char* port) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pelto_Systems_Config_File " + rootAttributes +
           ">\n<address_1>" + a1 + "</address_1>\n<address_2>" + a2 + "</address_2>\n<address_3>" + a3 +
           "</address_3>\n<address_4>" + a4 + "</address_4>\n<port>" + port + "</port>\n</Pelto_Systems_Config_File>\n";
}

const std::string goodRoot = "type=\"XPlane Plugin 64 bits Config\" version=\"1\"";

int countOf(const std::string& text, const std::string& piece) {
    int n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

TEST(XPlanePlugin, PublishesEachFrameInSharedMemoryAndAsOneDatagram) {
    testsupport::TempFolder folder;
    Receiver receiver(10001);
    ASSERT_TRUE(receiver.bound);
    XPlaneHostProcess host(folder.path());

    EXPECT_EQ(host.command("start"), "start 1|Morva|com.peltosystems.morva.xplane|Sends information to Pelto Systems Morva.");
    EXPECT_EQ(host.command("lookups"), "lookups 18");
    auto reader = std::make_unique<Reader>();
    ASSERT_TRUE(reader->open());
    EXPECT_EQ(reader->poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(reader->record().counter, 0);

    for (const char* line :
         {"float sim/flightmodel/position/true_psi 90", "float sim/flightmodel/position/true_theta -10",
          "float sim/flightmodel/position/true_phi 30", "float sim/flightmodel/position/local_ax 1.5",
          "float sim/flightmodel/position/local_ay -9.75", "float sim/flightmodel/position/local_az 0.25",
          "float sim/flightmodel/position/P_dot 2", "float sim/flightmodel/position/Q_dot -4",
          "float sim/flightmodel/position/R_dot 8", "int sim/aircraft/engine/acf_num_engines 2",
          "array sim/flightmodel/engine/ENGN_thro 0.5 0.75 0 0 0 0 0 0",
          "array sim/flightmodel/engine/ENGN_N1_ 81 82.5 0 0 0 0 0 7",
          "float sim/flightmodel/weight/m_total 5000", "int sim/flightmodel/failures/onground_any 1",
          "float sim/flightmodel/position/true_airspeed 60", "float sim/flightmodel/position/groundspeed 55",
          "float sim/cockpit2/gauges/indicators/wind_speed_kts 10", "int sim/time/paused 0"}) {
        ASSERT_EQ(host.command(line), "ok") << line;
    }
    EXPECT_EQ(host.command("enable"), "enable 1");
    EXPECT_EQ(host.command("interval"), "interval -1");
    EXPECT_EQ(host.command("loop 0.02"), "loop -1");

    const XPlaneTelemetry r = reader->record();
    EXPECT_EQ(r.counter, 1);
    EXPECT_EQ(r.elapsed, 0.02f);
    EXPECT_EQ(r.truePsi, 90.0f * 0.01745328f);
    EXPECT_EQ(r.trueTheta, -10.0f * 0.01745328f);
    EXPECT_EQ(r.truePhi, 30.0f * 0.01745328f);
    EXPECT_EQ(r.localAx, 1.5f);
    EXPECT_EQ(r.localAy, -9.75f);
    EXPECT_EQ(r.localAz, 0.25f);
    EXPECT_EQ(r.pDot, 2.0f * 0.01745328f);
    EXPECT_EQ(r.qDot, -4.0f * 0.01745328f);
    EXPECT_EQ(r.rDot, 8.0f * 0.01745328f);
    EXPECT_EQ(r.numEngines, 2);
    EXPECT_EQ(r.engineThrottle[1], 0.75f);
    EXPECT_EQ(r.engineN1[0], 81.0f);
    EXPECT_EQ(r.engineN1[1], 82.5f);
    EXPECT_EQ(r.engineN1[7], 7.0f);
    EXPECT_EQ(r.totalMass, 5000.0f);
    EXPECT_EQ(r.trueAirspeed, 60.0f);
    EXPECT_EQ(r.groundSpeed, 55.0f);
    EXPECT_EQ(r.windSpeed, 10.0f * 0.514444f);
    EXPECT_EQ(r.onGround, 1);
    EXPECT_EQ(r.paused, 0);
    EXPECT_EQ(r.reserved[0] | r.reserved[1], 0);
    EXPECT_EQ(receiver.next(), reader->bytes());

    // A call with no time elapsed changes nothing and sends nothing.
    EXPECT_EQ(host.command("loop 0"), "loop -1");
    EXPECT_EQ(reader->record().counter, 1);
    EXPECT_TRUE(receiver.next(300).empty());

    // A paused frame is written and sent like any other; only a reading of exactly 1 counts.
    host.command("int sim/time/paused 1");
    host.command("int sim/flightmodel/failures/onground_any 2");
    host.command("loop 0.05");
    EXPECT_EQ(reader->record().counter, 2);
    EXPECT_EQ(reader->record().paused, 1);
    EXPECT_EQ(reader->record().onGround, 0);
    EXPECT_EQ(receiver.next(), reader->bytes());

    EXPECT_EQ(host.command("message"), "ok");
    EXPECT_EQ(host.command("disable"), "ok");
    EXPECT_EQ(host.command("loop 0.02"), "loop none");

    // Stopped: the mutex is free, the network is released.
    EXPECT_EQ(host.command("stop"), "ok");
    EXPECT_EQ(reader->poll(), static_cast<DWORD>(WAIT_OBJECT_0));
    // Like the main program, the reader lets go of a lost publication at once.
    reader.reset();
    EXPECT_EQ(host.command("wsa"), "wsa -1 10093");

    // A new start makes new objects and the counter goes on.
    EXPECT_THAT(host.command("start"), HasSubstr("start 1|"));
    host.command("enable");
    host.command("loop 0.02");
    Reader again;
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(again.record().counter, 3);
    EXPECT_EQ(receiver.next().size(), sizeof(XPlaneTelemetry));
    host.command("disable");
    host.command("stop");
}

TEST(XPlanePlugin, KilledHostLeavesTheMutexAbandoned) {
    testsupport::TempFolder folder;
    XPlaneHostProcess host(folder.path());
    ASSERT_THAT(host.command("start"), HasSubstr("start 1|"));
    Reader reader;
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    host.kill();
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_ABANDONED));
}

TEST(XPlanePlugin, FailedStartReleasesWhatItMadeAndASecondHostIsRefused) {
    testsupport::TempFolder folder;
    {
        // Another kind of object under the mutex's name makes the last step fail.
        HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, mutexName);
        ASSERT_NE(squatter, nullptr);
        XPlaneHostProcess host(folder.path());
        EXPECT_THAT(host.command("start"), HasSubstr("start 0|"));
        EXPECT_THAT(host.log(), HasSubstr("Error: Unable to create mutex"));
        EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, mappingName), nullptr);
        EXPECT_EQ(host.command("wsa"), "wsa -1 10093");
        CloseHandle(squatter);

        EXPECT_THAT(host.command("start"), HasSubstr("start 1|"));
        testsupport::TempFolder other;
        XPlaneHostProcess second(other.path());
        EXPECT_THAT(second.command("start"), HasSubstr("start 0|"));
        EXPECT_THAT(second.log(), HasSubstr("Error: Unable to create mutex"));
        Reader reader;
        ASSERT_TRUE(reader.open());
        EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
        host.command("stop");
    }
}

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
    EXPECT_EQ(countOf(host.log(), "Error: UDP sending 10013"), 1);
    host.command("disable");
    host.command("stop");
}

struct ConfigCase {
    const char* name;
    std::string file;  // empty: no file
    unsigned short port;
    std::vector<std::string> logged;
};

void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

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
        ConfigCase{"NoType", config("version=\"1\"", "127", "0", "0", "1", "10002"), 10001,
                   {"File info missing: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"WrongType",
                   config("type=\"Source Profile\" version=\"1\"", "127", "0", "0", "1", "10002"),
                   10001,
                   {"Wrong file Type: Source Profile found in: MorvaXPlanePlugin64.cfg"}},
        ConfigCase{"NotXml", "this is not xml <", 10001, {"Error reading XML file: MorvaXPlanePlugin64.cfg"}}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });
