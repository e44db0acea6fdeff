/*
 * Checks how MorvaProfile_2 profiles are read, written, copied and compared, using real files in a
 * temporary folder. SetUp installs a capturing logger before each test so the tests can check the
 * logged messages. The helpers build save-file text by hand and write its bytes unchanged, so the
 * reader also sees files it did not write itself. The tests cover the exact default layout, round
 * trips under non-ASCII paths, clamping on copy, conversion of version 1 files, and a table of bad
 * files that must leave both the profile and the file unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/util/FilePath.h"
#include "core/util/StringConversion.h"
#include "engine/profile/MorvaProfile_2.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using namespace Morva::Profile;

namespace {

// Converts a UTF-8 path through FilePath into the wide form that the profile file functions take.
std::wstring wide(const std::string& path) {
    return core::util::FilePath(core::util::utf8ToWString(path)).toWString();
}

// Binary mode writes the bytes with no newline translation. The stream is a temporary, so it is
// closed and flushed at the end of this statement, before any read that follows.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Wraps content in the XML declaration and the root element, with type and version as attributes
// and no indentation.
std::string frame(const std::string& type, const std::string& version, const std::string& content) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pelto_Systems_Save_File type=\"" + type + "\" version=\"" +
           version + "\">\n" + content + "</Pelto_Systems_Save_File>\n";
}

// Every document gets the description "Mine", a short gain of 0.5 and a long gain of 1.5. An empty
// holding value leaves out the holdingforce_gain element entirely, which the version 1 cases and
// the missing-field case depend on.
std::string gains(const std::string& overall, const std::string& sensitivity, const std::string& holding) {
    std::string text = "<description>Mine</description><overall_gain>" + overall +
                       "</overall_gain><shortforce_gain>0.5</shortforce_gain><longforce_gain>1.5</longforce_gain>"
                       "<sensitivity_gain>" +
                       sensitivity + "</sensitivity_gain>";
    if (!holding.empty()) {
        text += "<holdingforce_gain>" + holding + "</holdingforce_gain>";
    }
    return text;
}

class SeatProfile : public ::testing::Test {
protected:
    // Installs a fresh capturing logger before each test, so a check only sees messages from that
    // test.
    void SetUp() override { log = testsupport::CapturingLogger::install(); }
    testsupport::CapturingLogger* log = nullptr;
    testsupport::TempFolder temp;
};

}  // namespace

// Compares the whole file byte for byte: tab-indented elements in this order, with two newlines
// after the closing root tag.
TEST_F(SeatProfile, DefaultFileHasTheElementsInOrder) {
    MorvaProfile_2 profile;
    ASSERT_TRUE(writeMorvaProfileToFile(wide(temp.file("n.mpr")), profile));
    EXPECT_EQ(testsupport::readWholeFile(temp.file("n.mpr")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Pelto_Systems_Save_File type=\"Morva Profile\" version=\"2\">\n"
              "\t<description>Default values. Should be edited before use.</description>\n"
              "\t<overall_gain>1</overall_gain>\n"
              "\t<shortforce_gain>1</shortforce_gain>\n"
              "\t<longforce_gain>1</longforce_gain>\n"
              "\t<sensitivity_gain>1</sensitivity_gain>\n"
              "\t<holdingforce_gain>1</holdingforce_gain>\n"
              "</Pelto_Systems_Save_File>\n\n");
}

// The description is eight Cyrillic characters and spaces plus 240 'a', so 248 wide characters.
// The short, long and sensitivity gains sit exactly on their range ends, 0, 2 and 0.01, so a round
// trip that nudged a bound would show up.
TEST_F(SeatProfile, RoundTripAndEquality) {
    MorvaProfile_2 profile;
    const std::wstring text = L"\u0421\u0438\u0434\u0435\u043d\u044c\u0435 " + std::wstring(240, L'a');
    wcscpy(profile.description, text.c_str());
    profile.overall_gain = 1.75f;
    profile.shortforce_gain = 0.0f;
    profile.longforce_gain = 2.0f;
    profile.sensitivity_gain = 0.01f;
    profile.holdingforce_gain = 0.55f;
    // Two profiles with Cyrillic names do not overwrite each other.
    const std::wstring first = wide(temp.path()) + L"\\\u0410\u0430.mpr";
    // The two names differ only in their non-ASCII letters. If the path were narrowed lossily they
    // would become one file, and reading the first would then give the defaults written second.
    const std::wstring second = wide(temp.path()) + L"\\\u0411\u0431.mpr";
    ASSERT_TRUE(writeMorvaProfileToFile(first, profile));
    ASSERT_TRUE(writeMorvaProfileToFile(second, MorvaProfile_2()));
    MorvaProfile_2 read;
    ASSERT_TRUE(readMorvaProfileFromFile(first, read));
    EXPECT_TRUE(read == profile);
    ASSERT_TRUE(readMorvaProfileFromFile(second, read));
    EXPECT_TRUE(read == MorvaProfile_2());

    // The two descriptions match up to index 255 and differ only there, so equality must compare
    // that far. Once that character matches they are equal, and a single gain change makes them
    // differ again.
    MorvaProfile_2 a, b;
    const std::wstring longText(255, L'd');
    wcscpy(a.description, (longText + L"x").c_str());
    wcscpy(b.description, (longText + L"y").c_str());
    EXPECT_FALSE(a == b);
    b.description[255] = L'x';
    EXPECT_TRUE(a == b);
    b.holdingforce_gain = 0.9f;
    EXPECT_FALSE(a == b);
}

// Each case puts one input into all five gains. The columns show the three copy ranges: overall,
// short and long to [0, 2], sensitivity to [0.01, 2], holding to [0.5, 1]. For example, 0.4 stays
// 0.4 except holding, which becomes 0.5. NaN goes to each lower bound and infinity to each upper
// bound.
TEST_F(SeatProfile, CopyClamps) {
    const float nan = std::nanf("");
    const struct {
        float in, gain, sensitivity, holding;
    } cases[] = {
        {-1.0f, 0.0f, 0.01f, 0.5f}, {0.4f, 0.4f, 0.4f, 0.5f}, {0.7f, 0.7f, 0.7f, 0.7f},
        {3.0f, 2.0f, 2.0f, 1.0f},   {nan, 0.0f, 0.01f, 0.5f}, {INFINITY, 2.0f, 2.0f, 1.0f},
    };
    for (const auto& c : cases) {
        MorvaProfile_2 source, target;
        wcscpy(source.description, L"copied");
        source.overall_gain = source.shortforce_gain = source.longforce_gain = c.in;
        source.sensitivity_gain = source.holdingforce_gain = c.in;
        copyMorvaProfile(source, target);
        EXPECT_EQ(std::wstring(target.description), L"copied");
        EXPECT_EQ(target.overall_gain, c.gain) << c.in;
        EXPECT_EQ(target.shortforce_gain, c.gain) << c.in;
        EXPECT_EQ(target.longforce_gain, c.gain) << c.in;
        EXPECT_EQ(target.sensitivity_gain, c.sensitivity) << c.in;
        EXPECT_EQ(target.holdingforce_gain, c.holding) << c.in;
    }
}

// A version 1 file has no holding element and a sensitivity of 3. The read keeps the holding value
// 0.8 already in the profile, and it clamps sensitivity to 2 instead of rejecting it. It then
// rewrites the file as version 2 with the holding value, so reading it again gives the same
// profile.
TEST_F(SeatProfile, VersionOneIsConvertedAndSavedAsVersionTwo) {
    const std::string path = temp.file("old.mpr");
    writeText(path, frame("Morva Profile", "1", gains("1.25", "3", "")));
    MorvaProfile_2 profile;
    profile.holdingforce_gain = 0.8f;
    ASSERT_TRUE(readMorvaProfileFromFile(wide(path), profile));
    EXPECT_EQ(std::wstring(profile.description), L"Mine");
    EXPECT_EQ(profile.overall_gain, 1.25f);
    EXPECT_EQ(profile.shortforce_gain, 0.5f);
    EXPECT_EQ(profile.longforce_gain, 1.5f);
    EXPECT_EQ(profile.sensitivity_gain, 2.0f);  // 3 clamped
    EXPECT_EQ(profile.holdingforce_gain, 0.8f);
    EXPECT_TRUE(log->contains("Wrong file Version: 1 found in: "));
    EXPECT_TRUE(log->contains("Attempt to convert"));
    EXPECT_FALSE(log->contains("Unsupported Version"));

    const std::string saved = testsupport::readWholeFile(path);
    EXPECT_NE(saved.find("version=\"2\""), std::string::npos);
    EXPECT_NE(saved.find("<holdingforce_gain>0.8</holdingforce_gain>"), std::string::npos);
    MorvaProfile_2 again;
    ASSERT_TRUE(readMorvaProfileFromFile(wide(path), again));
    EXPECT_TRUE(again == profile);
}

// With the file left owner-read-only, saving the converted file fails. The read still succeeds,
// the save error is logged, and the file keeps its original bytes. Write permission is restored at
// the end of the test.
TEST_F(SeatProfile, ReadOnlyVersionOneFileStillReads) {
    const std::string path = temp.file("locked.mpr");
    const std::string text = frame("Morva Profile", "1", gains("0.5", "1", ""));
    writeText(path, text);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    MorvaProfile_2 profile;
    EXPECT_TRUE(readMorvaProfileFromFile(wide(path), profile));
    EXPECT_EQ(profile.overall_gain, 0.5f);
    EXPECT_TRUE(log->contains("Error during conversion saving"));
    EXPECT_TRUE(log->contains("Error saving Morva Profile as XML: "));
    EXPECT_EQ(testsupport::readWholeFile(path), text);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Each case must return false, leave the profile equal to its earlier state and log the given
// message without rewriting the file. The profile has a non-default description and overall gain,
// so a reset to defaults would be caught. Version 0 counts as missing file info, while 3 is
// unsupported. A holding value of 0.4 is rejected here even though copying would clamp it. A
// missing holding element is an error in version 2, not in version 1.
TEST_F(SeatProfile, BadFilesChangeNothing) {
    const std::string good = frame("Morva Profile", "2", gains("1", "1", "1"));
    const struct {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"empty", "", "File info missing: "},
        {"truncated", good.substr(0, good.size() / 2), "Error reading XML file: "},
        {"binary", std::string("\x00\x01\xff\xfe<\x00", 6) + "\x89PNG", "File info missing: "},
        {"not xml", "hello", "Error reading XML file: "},
        {"no root", "<other/>", "File info missing: "},
        {"wrong type", frame("Source Profile", "2", gains("1", "1", "1")),
         "Wrong file Type: Source Profile found in: "},
        {"version 3", frame("Morva Profile", "3", gains("1", "1", "1")), "Unsupported Version: 3 found in: "},
        {"version 0", frame("Morva Profile", "0", gains("1", "1", "1")), "File info missing: "},
        {"holding 0.4", frame("Morva Profile", "2", gains("1", "1", "0.4")),
         "Field: holdingforce_gain out of range [ 0.5  1 ] "},
        {"sensitivity 0", frame("Morva Profile", "2", gains("1", "0", "1")),
         "Field: sensitivity_gain out of range [ 0.01  2 ] "},
        {"overall nan", frame("Morva Profile", "2", gains("nan", "1", "1")),
         "Field: overall_gain out of range [ 0  2 ] "},
        {"holding missing", frame("Morva Profile", "2", gains("1", "1", "")), "Missing field: holdingforce_gain"},
    };
    for (const auto& c : cases) {
        // Reinstalled for each case, so each contains check sees only that case's messages.
        log = testsupport::CapturingLogger::install();
        const std::string path = temp.file("bad.mpr");
        writeText(path, c.text);
        MorvaProfile_2 profile;
        wcscpy(profile.description, L"untouched");
        profile.overall_gain = 0.3f;
        MorvaProfile_2 before = profile;
        EXPECT_FALSE(readMorvaProfileFromFile(wide(path), profile)) << c.what;
        EXPECT_TRUE(profile == before) << c.what;
        EXPECT_TRUE(log->contains(c.logged)) << c.what << "\n" << log->text();
        EXPECT_EQ(testsupport::readWholeFile(path), c.text) << c.what;
    }
    // By this point the log holds only the last case, so the general failure line is checked
    // against the missing-holding file.
    EXPECT_TRUE(log->contains("Unable to read properly the profile from: "));
    MorvaProfile_2 profile;
    // A file that does not exist also makes the read return false.
    EXPECT_FALSE(readMorvaProfileFromFile(wide(temp.file("missing.mpr")), profile));
}
