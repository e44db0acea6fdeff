/*
 * Checks SourceProfile_1: its exact file layout, round trips, effects defaults that depend on
 * simid, copy clamping, rejection of bad files, and element name building. Every test uses the one
 * file at path. The save helper writes a profile there and returns its bytes. The withElement and
 * removeEffects helpers use regex edits on that default text to make variants, and writeText then
 * puts the variant on disk. The readBack helper reads into a new profile and checks the return
 * value, printing the captured log when it does not match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <regex>

#include "core/util/FilePath.h"
#include "core/util/StringConversion.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using namespace Source::Profile;

namespace {

// Converts a UTF-8 path through FilePath into the wide form that the profile file functions take.
std::wstring wide(const std::string& path) {
    return core::util::FilePath(core::util::utf8ToWString(path)).toWString();
}

class SourceProfile : public ::testing::Test {
protected:
    void SetUp() override { log = testsupport::CapturingLogger::install(); }

    // A failed write is recorded with EXPECT but the test goes on, and the bytes then on disk are
    // returned.
    std::string save(const SourceProfile_1& profile) {
        EXPECT_TRUE(writeSourceProfileToFile(wide(path), profile));
        return testsupport::readWholeFile(path);
    }
    void writeText(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // The default file with one element's text replaced, or the element removed.
    std::string withElement(const std::string& name, const std::string& value, bool remove = false) {
        // This overwrites path with the default file, so callers must writeText the result before
        // reading.
        const std::string text = save(SourceProfile_1());
        // Because of [^<]*, only an element holding plain text on its own tab-indented line
        // matches. Self-closing elements and elements with children are left alone.
        const std::regex element("\t<" + name + ">[^<]*</" + name + ">\n");
        // The tab and newline go back in, so the rest of the layout stays as it was.
        return std::regex_replace(text, element, remove ? "" : "\t<" + name + ">" + value + "</" + name + ">\n");
    }
    // Removes the seven elements of the 4 and 4_1 parts. The 4_2 part, the addresses and the port
    // stay.
    std::string removeEffects(std::string text) {
        for (const char* name :
             {"enabled_4", "mixfactor_4", "z_mixfactor_4", "boost_4", "enabled_4_1", "mixfactor_4_1", "boost_4_1"}) {
            text = std::regex_replace(text, std::regex(std::string("\t<") + name + ">[^<]*</" + name + ">\n"), "");
        }
        return text;
    }

    // The read goes into a new profile so nothing from an earlier read carries over. The profile
    // is returned even when the read fails.
    std::unique_ptr<SourceProfile_1> readBack(bool expected = true) {
        auto profile = std::make_unique<SourceProfile_1>();
        EXPECT_EQ(readSourceProfileFromFile(wide(path), *profile), expected) << log->text();
        return profile;
    }

    testsupport::CapturingLogger* log = nullptr;
    testsupport::TempFolder temp;
    // temp is declared above path, so it is constructed first and temp.file can be called here.
    // Swapping the two declarations would use temp before it exists.
    std::string path = temp.file("p.spr");
};

}  // namespace

TEST_F(SourceProfile, DefaultFileHasTheElementListInOrder) {
    const std::string text = save(SourceProfile_1());
    // rfind starting at 0 only tries position 0, so a result of 0 means the text begins with this
    // prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Pelto_Systems_Save_File type=\"Source Profile\" version=\"1\">\n"
                         "\t<description>Default Source Profile. Should be edited before use.</description>\n"
                         "\t<simid>0</simid>\n\t<!--Trajectory-->\n\t<enabled_1>0</enabled_1>\n"
                         "\t<mixfactor_1>1</mixfactor_1>\n\t<z_mixfactor_1>0.25</z_mixfactor_1>\n"
                         "\t<boost_1>1</boost_1>\n\t<multiplier_pos_1_0>1</multiplier_pos_1_0>\n"
                         "\t<multiplier_neg_1_0>1</multiplier_neg_1_0>\n\t<equalizer_1_0_0>1</equalizer_1_0_0>\n"
                         "\t<equalizer_1_1_0>1</equalizer_1_1_0>\n",
                         0),
              0u);
    EXPECT_NE(text.find("\t<!--Effects-->\n\t<enabled_4>0</enabled_4>\n\t<mixfactor_4>1</mixfactor_4>\n"
                        "\t<z_mixfactor_4>0.25</z_mixfactor_4>\n\t<boost_4>1</boost_4>\n"
                        "\t<enabled_4_1>0</enabled_4_1>\n\t<mixfactor_4_1>1</mixfactor_4_1>\n"
                        "\t<boost_4_1>1</boost_4_1>\n\t<enabled_4_2>0</enabled_4_2>\n\t<max_4_2>1</max_4_2>\n"
                        "\t<dz_4_2>0.05</dz_4_2>\n\t<input_4_2/>\n\t<address_1>127</address_1>\n"
                        "\t<address_2>0</address_2>\n\t<address_3>0</address_3>\n\t<address_4>1</address_4>\n"
                        "\t<port>10001</port>\n</Pelto_Systems_Save_File>\n"),
              std::string::npos);

    // The element names in order, as the format lists them.
    std::vector<std::string> expected{"description", "simid"};
    // Each group is four switches and then, for each axis a, two multipliers and seven bands. In a
    // band name the band b comes before the axis a, so each group has 4 + 3 × 9 = 31 names.
    for (int g = 1; g <= 3; ++g) {
        const std::string n = std::to_string(g);
        expected.insert(expected.end(), {"enabled_" + n, "mixfactor_" + n, "z_mixfactor_" + n, "boost_" + n});
        for (int a = 0; a < 3; ++a) {
            const std::string k = n + "_" + std::to_string(a);
            expected.insert(expected.end(), {"multiplier_pos_" + k, "multiplier_neg_" + k});
            for (int b = 0; b < 7; ++b) {
                expected.push_back("equalizer_" + n + "_" + std::to_string(b) + "_" + std::to_string(a));
            }
        }
    }
    expected.insert(expected.end(), {"enabled_4", "mixfactor_4", "z_mixfactor_4", "boost_4", "enabled_4_1",
                                     "mixfactor_4_1", "boost_4_1", "enabled_4_2", "max_4_2", "dz_4_2", "input_4_2",
                                     "address_1", "address_2", "address_3", "address_4", "port"});
    std::vector<std::string> names;
    // A name ends at '>' or '/', so the self-closing input_4_2 counts, while comment lines, which
    // begin with '!', do not.
    const std::regex element("\n\t<([a-z_0-9]+)[/>]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    EXPECT_EQ(names, expected);
    // Index 15 is 2 header names, then group 1's 4 switches, then the 9 names of axis 0.
    EXPECT_EQ(names[2 + 4 + 9], "multiplier_pos_1_1");  // the tenth after boost_1
    std::vector<std::string> comments;
    const std::regex comment("<!--([A-Za-z]+)-->");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), comment); it != std::sregex_iterator(); ++it) {
        comments.push_back((*it)[1]);
    }
    EXPECT_EQ(comments, (std::vector<std::string>{"Trajectory", "Handling", "Attitude", "Effects"}));
    // The default file reads back equal to a default profile.
    EXPECT_TRUE(*readBack() == SourceProfile_1());
}

// Every field is set away from its default and inside the read ranges: mixfactor 20 is the top of
// [0, 20], and boost runs 0.01, 1.01, 2.01. The largest equalizer value is 1.75 + 2 + 20 = 23.75,
// well under 100.
TEST_F(SourceProfile, RoundTripKeepsEveryField) {
    SourceProfile_1 profile;
    // The '&' and '<' must be escaped when written and restored when read.
    wcscpy(profile.description, L"\u0413\u043e\u043d\u043a\u0430 & <b>");
    profile.simid = 20;
    for (int g = 0; g < 3; ++g) {
        auto& group = profile.groups[g];
        group.enabled = g != 1;
        group.mixfactor = 20.0f;
        group.boost = 0.01f + g;
        group.z_mixfactor = 0.0f;
        for (int a = 0; a < 3; ++a) {
            group.multiplier_pos[a] = 0.5f * (a + 1);
            group.multiplier_neg[a] = 2.5f + a;
            for (int b = 0; b < 7; ++b) {
                group.equalizer[b][a] = 0.25f * (b + 1) + a + 10.0f * g;  // printable in 6 digits
            }
        }
    }
    profile.enabled_4 = true;
    profile.mixfactor_4 = 3.5f;
    profile.boost_4 = 99.0f;
    profile.z_mixfactor_4 = 0.75f;
    profile.enabled_4_1 = true;
    profile.mixfactor_4_1 = 0.125f;
    profile.boost_4_1 = 7.0f;
    profile.enabled_4_2 = true;
    profile.max_4_2 = 0.5f;
    profile.dz_4_2 = 1.0f;
    // Each axis is written as a name and six numbers separated by ';', with invert as 1 or 0.
    // 0x44F and 0xB10A come out in decimal as 1103 and 45322.
    profile.axes = {{L"Stick", 0x44F, 0xB10A, 0, 2, 1, true}, {L"", -1, 2, 3, 4, 2, false}};
    profile.port = 65535;
    profile.address[0] = 192;
    profile.address[1] = 168;
    profile.address[2] = 255;
    profile.address[3] = 0;
    const std::string text = save(profile);
    EXPECT_NE(text.find("<axis>Stick;1103;45322;0;2;1;1</axis>"), std::string::npos);
    EXPECT_NE(text.find("<axis>;-1;2;3;4;2;0</axis>"), std::string::npos);
    EXPECT_TRUE(*readBack() == profile);

    // Device names: UTF-8, cut to 20 characters, and a ';' cannot split the fields.
    profile.axes = {{L"\u0420\u0443\u043b\u044c;G29 Racing Wheel XYZ", 1, 2, 3, 4, 0, false}};
    const std::string utf8 = save(profile);
    EXPECT_NE(utf8.find("<axis>" + core::util::wstringToUTF8(L"\u0420\u0443\u043b\u044c G29 Racing Whee") +
                        ";1;2;3;4;0;0</axis>"),
              std::string::npos);
    auto read = readBack();
    ASSERT_EQ(read->axes.size(), 1u);
    EXPECT_EQ(read->axes[0].name, L"\u0420\u0443\u043b\u044c G29 Racing Whee");

    SourceProfile_1 a, b;
    const std::wstring longText(255, L'd');
    wcscpy(a.description, (longText + L"x").c_str());
    wcscpy(b.description, (longText + L"y").c_str());
    EXPECT_FALSE(a == b);
    b.description[255] = L'x';
    EXPECT_TRUE(a == b);
    // Axes that differ only in name still compare equal, so name is not part of equality, while
    // invert is.
    b.axes.push_back({L"name only differs", 0, 0, 0, 0, 0, false});
    a.axes.push_back({L"x", 0, 0, 0, 0, 0, false});
    EXPECT_TRUE(a == b);
    b.axes[0].invert = true;
    EXPECT_FALSE(a == b);
    // After the assignment, only the last band of the last axis in the last group differs.
    b = a;
    b.groups[2].equalizer[6][2] = 2.0f;
    EXPECT_FALSE(a == b);
}

TEST_F(SourceProfile, EffectsFallBackByCapability) {
    const struct {
        int simid;
        bool effects;
    } sources[] = {{1, true}, {20, true}, {29, true}, {0, false}, {5, false}, {9, false}};
    // Ids 1, 20 and 29 have the effects capability and 0, 5 and 9 do not. A missing effects part
    // is not an error: the read succeeds with the values at 1.
    for (const auto& s : sources) {
        const std::string simid = std::to_string(s.simid);
        // Missing effects elements: both switches follow the capability.
        writeText(removeEffects(withElement("simid", simid)));
        auto read = readBack();
        EXPECT_EQ(read->enabled_4, s.effects) << simid;
        EXPECT_EQ(read->enabled_4_1, s.effects) << simid;
        EXPECT_EQ(read->mixfactor_4, 1.0f);
        EXPECT_EQ(read->boost_4_1, 1.0f);

        // A file that turns the telemetry effects on keeps them only for an effects source.
        std::string text = withElement("simid", simid);
        text = std::regex_replace(text, std::regex("<enabled_4_1>0<"), "<enabled_4_1>1<");
        text = std::regex_replace(text, std::regex("<mixfactor_4_1>1<"), "<mixfactor_4_1>3<");
        writeText(text);
        read = readBack();
        EXPECT_EQ(read->enabled_4_1, s.effects) << simid;
        EXPECT_EQ(read->mixfactor_4_1, 3.0f);
        EXPECT_FALSE(read->enabled_4);

        // One bad value in a group of the effects part sets the whole part back.
        writeText(std::regex_replace(text, std::regex("<boost_4_1>1<"), "<boost_4_1>nan<"));
        read = readBack();
        EXPECT_EQ(read->enabled_4_1, s.effects) << simid;
        EXPECT_EQ(read->mixfactor_4_1, 1.0f);
    }

    // A controller-axis part with a six-field axis falls back to its defaults only.
    std::string text = save(SourceProfile_1());
    text = std::regex_replace(text, std::regex("<enabled_4_2>0</enabled_4_2>"), "<enabled_4_2>1</enabled_4_2>");
    text = std::regex_replace(text, std::regex("<input_4_2/>"),
                              "<input_4_2><axis>a;1;2;3;4;0;1</axis><axis>a;1;2;3;4;0</axis></input_4_2>");
    writeText(text);
    auto read = readBack();
    EXPECT_FALSE(read->enabled_4_2);
    EXPECT_TRUE(read->axes.empty());
    EXPECT_TRUE(
        log->contains("Too many(few) elemets in axis description        "
                      "(Source::Profile::SourceProfile_1::readAxisSelectionFromXMLDoc:"));
    // Empty fields count; a separator at the very end adds none.
    writeText(std::regex_replace(text, std::regex("<axis>a;1;2;3;4;0</axis>"), "<axis>;;;;;;1;</axis>"));
    read = readBack();
    EXPECT_TRUE(read->enabled_4_2);
    ASSERT_EQ(read->axes.size(), 2u);
    EXPECT_TRUE(read->axes[1].invert);
    EXPECT_EQ(read->axes[1].vendorId, 0);
    // A missing list also only resets the controller-axis part.
    writeText(withElement("input_4_2", "", true));
    EXPECT_TRUE(readBack()->axes.empty());
}

TEST_F(SourceProfile, CopyClampsIntoTheCopyRanges) {
    const float nan = std::nanf("");
    SourceProfile_1 source;
    source.simid = 0;  // no effects capability
    source.enabled_4_1 = true;
    source.groups[0].boost = 0.005f;
    source.groups[0].mixfactor = 25.0f;
    source.groups[1].z_mixfactor = nan;
    source.groups[2].equalizer[3][1] = 1000.0f;
    source.groups[2].multiplier_neg[2] = -1.0f;
    source.groups[1].multiplier_pos[0] = nan;
    source.boost_4 = nan;
    source.mixfactor_4_1 = INFINITY;
    source.boost_4_1 = -INFINITY;
    source.max_4_2 = 1.5f;
    source.dz_4_2 = 1.0f;
    source.axes = {{L"a", 1, 2, 3, 4, 2, true}};
    source.port = 20777;
    SourceProfile_1 target;
    copySourceProfile(source, target);
    EXPECT_EQ(target.groups[0].boost, 0.01f);
    EXPECT_EQ(target.groups[0].mixfactor, 20.0f);
    EXPECT_EQ(target.groups[1].z_mixfactor, 0.0f);
    EXPECT_EQ(target.groups[2].equalizer[3][1], 100.0f);
    EXPECT_EQ(target.groups[2].multiplier_neg[2], 0.0f);
    EXPECT_EQ(target.groups[1].multiplier_pos[0], 0.0f);
    EXPECT_EQ(target.boost_4, 0.01f);
    EXPECT_EQ(target.mixfactor_4_1, 20.0f);
    EXPECT_EQ(target.boost_4_1, 0.01f);
    EXPECT_EQ(target.max_4_2, 1.0f);
    EXPECT_EQ(target.dz_4_2, 0.9f);
    EXPECT_FALSE(target.enabled_4_1);
    EXPECT_EQ(target.axes, source.axes);
    EXPECT_EQ(target.port, 20777);

    source.simid = 8;  // effects capability
    copySourceProfile(source, target);
    EXPECT_TRUE(target.enabled_4_1);
    // An id outside the table copies, with the effects off, and reads nothing beyond it.
    for (int simid : {35, -1, 1000000}) {
        source.simid = simid;
        copySourceProfile(source, target);
        EXPECT_EQ(target.simid, simid);
        EXPECT_FALSE(target.enabled_4_1);
    }
    // A profile copied onto itself comes out clamped.
    copySourceProfile(target, target);
    EXPECT_EQ(target.groups[0].boost, 0.01f);
    // A profile within the ranges copies unchanged.
    SourceProfile_1 plain, copy;
    // Id 31 has the capability, so enabled_4_1 survives and the default values sit within every
    // range.
    plain.simid = 31;
    plain.enabled_4_1 = true;
    copySourceProfile(plain, copy);
    EXPECT_TRUE(copy == plain);
}

// Each case must fail, leave the profile with simid 7 and port 1234 unchanged, log its message and
// keep the file bytes. The ranges are simid [0, 34], boost and equalizer [0.01, 100], mixfactor
// [0, 20], port [0, 65535] and address [0, 255]. NaN and inf fail these range checks. A truncated
// file logs a parsing error, while the binary input logs a reading error.
TEST_F(SourceProfile, BadFilesChangeNothing) {
    const std::string good = save(SourceProfile_1());
    const struct {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"simid 35", withElement("simid", "35"), "Field: simid out of range [ 0  34 ] "},
        {"simid -1", withElement("simid", "-1"), "Field: simid out of range [ 0  34 ] "},
        {"boost 0.005", withElement("boost_2", "0.005"), "Field: boost_2 out of range [ 0.01  100 ] "},
        {"equalizer nan", withElement("equalizer_3_6_2", "nan"), "Field: equalizer_3_6_2 out of range [ 0.01  100 ] "},
        {"mix inf", withElement("mixfactor_1", "inf"), "Field: mixfactor_1 out of range [ 0  20 ] "},
        {"port", withElement("port", "65536"), "Field: port out of range [ 0  65535 ] "},
        {"address", withElement("address_2", "256"), "Field: address_2 out of range [ 0  255 ] "},
        {"missing multiplier", withElement("multiplier_neg_2_1", "", true), "Missing field: multiplier_neg_2_1"},
        {"missing description", withElement("description", "", true), "Missing field: description"},
        {"truncated", good.substr(0, good.size() - 40), "Error parsing XML file: "},
        {"empty", "", "File info missing: "},
        {"binary",
         std::string("\x7f"
                     "ELF\x00\x01<\x02",
                     8),
         "Error reading XML file: "},
        {"wrong type", std::regex_replace(good, std::regex("Source Profile"), "Morva Profile"),
         "Wrong file Type: Morva Profile found in: "},
        {"version 2", std::regex_replace(good, std::regex("version=\"1\">"), "version=\"2\">"),
         "Unsupported Version: 2 found in: "},
    };
    for (const auto& c : cases) {
        log = testsupport::CapturingLogger::install();
        writeText(c.text);
        SourceProfile_1 profile;
        profile.simid = 7;
        profile.port = 1234;
        const SourceProfile_1 before = profile;
        EXPECT_FALSE(readSourceProfileFromFile(wide(path), profile)) << c.what;
        EXPECT_TRUE(profile == before) << c.what;
        EXPECT_TRUE(log->contains(c.logged)) << c.what << "\n" << log->text();
        EXPECT_EQ(testsupport::readWholeFile(path), c.text) << c.what;
    }
    // The log now holds only the version 2 case, which is logged as a wrong version and a
    // conversion attempt before it is reported as unsupported.
    EXPECT_TRUE(log->contains("Wrong file Version: 2 found in: "));
    EXPECT_TRUE(log->contains("Attempt to convert"));
}

TEST(SourceProfileNames, ElementNames) {
    // The base and each index are joined with underscores.
    EXPECT_EQ(makeElementName("enabled", 3), "enabled_3");
    EXPECT_EQ(makeElementName("multiplier_pos", 1, 2), "multiplier_pos_1_2");
}
