/*
 * Checks the XML helpers around rapidxml. They cover parsing from text and files, the typed
 * element readers with range checks and logged errors, float formatting, description text, and the
 * root frame carrying a type and version. They also cover a saved-file round trip and failed loads
 * and saves. The fixture installs a capturing logger before each test so messages can be matched,
 * and it parses into a single document and text buffer. A temporary folder holds the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <rapidxml/rapidxml_print.hpp>

#include "core/util/FilePath.h"
#include "core/util/StringConversion.h"
#include "core/util/XMLHelpers.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using namespace core::util;

namespace {

// Turns a UTF-8 path from the temp folder into the wide form that the file functions take, passing
// it through FilePath.
std::wstring wide(const std::string& path) {
    return FilePath(utf8ToWString(path)).toWString();
}

class XMLHelpers : public ::testing::Test {
protected:
    // Installed before each test, so log->contains only sees messages from that test.
    void SetUp() override { log = testsupport::CapturingLogger::install(); }

    // Parses the root's content given as text.
    const XMLNode* parseRoot(const std::string& content) {
        // Wraps the content in the root element with type T and version 1 so it passes the frame
        // check. Each call parses into the fixture's doc and buffer.
        const std::string text =
            "<Pelto_Systems_Save_File type=\"T\" version=\"1\">" + content + "</Pelto_Systems_Save_File>";
        EXPECT_TRUE(parseXMLDoc(*doc, text, L"mem", buffer));
        return doc->first_node(rootElementName);
    }

    testsupport::CapturingLogger* log = nullptr;
    std::unique_ptr<XMLDocument> doc = std::make_unique<XMLDocument>();
    XMLTextBuffer buffer;
    testsupport::TempFolder temp;
};

}  // namespace

// Digits are read up to the first other character, so 12abc gives 12, and empty text reads as 0.
// Leading blanks and a plus sign are accepted, and both bounds are inclusive. A value out of range
// or too big for int returns false and leaves the output at 99.
TEST_F(XMLHelpers, IntegerElements) {
    const struct {
        std::string text;
        bool good;
        int value;
    } cases[] = {
        {"12abc", true, 12},
        {"", true, 0},
        {" +7", true, 7},
        {"34", true, 34},
        {"-1", false, 99},
        {"35", false, 99},
        {"99999999999999999999", false, 99},
    };
    for (const auto& c : cases) {
        const XMLNode* root = parseRoot("<simid>" + c.text + "</simid>");
        int value = 99;
        EXPECT_EQ(readIntElementNode(root, "simid", value, 0, 34), c.good) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // The range message shows both bounds and the function that logged it.
    EXPECT_TRUE(log->contains("Field: simid out of range [ 0  34 ]         (core::util::readIntElementNode:"));

    int value = 5;
    EXPECT_FALSE(readIntElementNode(parseRoot(""), "simid", value, 0, 34));
    EXPECT_TRUE(log->contains("Missing field: simid"));
    // Only the first of two elements counts.
    EXPECT_TRUE(readIntElementNode(parseRoot("<simid>3</simid><simid>4</simid>"), "simid", value, 0, 34));
    EXPECT_EQ(value, 3);

    bool flag = true;
    EXPECT_TRUE(readBoolElementNode(parseRoot("<on>1</on>"), "on", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(readBoolElementNode(parseRoot("<on>0</on>"), "on", flag));
    EXPECT_FALSE(flag);
    flag = true;
    // Only 1 and 0 are accepted. Any other text returns false, and the flag still ends up false.
    EXPECT_FALSE(readBoolElementNode(parseRoot("<on>2</on>"), "on", flag));
    EXPECT_FALSE(flag);
}

// Unlike the integer reader, a finite value out of range is still stored in the output while false
// is returned. NaN, infinities and values past float's range leave the output unchanged.
TEST_F(XMLHelpers, FloatElements) {
    const struct {
        std::string text;
        bool good;
        float value;
    } cases[] = {
        {"100.0", true, 100.0f},  // bounds are inclusive
        {"0.01", true, 0.01f},       {"5e1", true, 50.0f},
        {"0.005", false, 0.005f},                            // out of range: the value is left in out
        {"101", false, 101.0f},      {"nan", false, -7.0f},  // not finite: out unchanged
        {"-nan", false, -7.0f},      {"inf", false, -7.0f},
        {"-infinity", false, -7.0f}, {"1e39", false, -7.0f},  // beyond float
        {"1e400", false, -7.0f},                              // beyond double
    };
    for (const auto& c : cases) {
        const XMLNode* root = parseRoot("<boost_1>" + c.text + "</boost_1>");
        float value = -7.0f;
        EXPECT_EQ(readFloatElementNode(root, "boost_1", value, 0.01f, 100.0f), c.good) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_TRUE(log->contains("Field: boost_1 out of range [ 0.01  100 ]         (core::util::readFloatElementNode:"));
    float value = 0;
    EXPECT_FALSE(readFloatElementNode(parseRoot(""), "boost_1", value, 0, 1));
    EXPECT_TRUE(log->contains("Missing field: boost_1        (core::util::readFloatElementNode:"));
}

// The results match printf's %g with six significant digits: no trailing zeros, and an exponent
// once the value needs more digits, as 123456789 becomes 1.23457e+08.
TEST_F(XMLHelpers, FloatTexts) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{1.0f, "1"},     {0.25f, "0.25"},
                 {0.05f, "0.05"}, {1e-05f, "1e-05"},
                 {0.1f, "0.1"},   {123456789.0f, "1.23457e+08"},
                 {-2.5f, "-2.5"}, {1.0f / 3.0f, "0.333333"}};
    for (const auto& c : cases) {
        EXPECT_EQ(formatFloat(c.value), c.text);
    }
}

TEST_F(XMLHelpers, Descriptions) {
    wchar_t description[descriptionSize];
    const std::wstring cyrillic = L"\u041f\u0440\u043e\u0444\u0438\u043b\u044c <&> \U0001F600";
    doc->clear();
    // Builds a fresh document holding only the root element with the given type and version.
    createXMLDoc(*doc, XMLFileInfo{"T", 1});
    writeWStringElementNode(doc->first_node(rootElementName), cyrillic);
    std::string text;
    rapidxml::print(std::back_inserter(text), *doc);
    EXPECT_NE(text.find("<description>" + wstringToUTF8(L"\u041f\u0440\u043e\u0444\u0438\u043b\u044c") +
                        " &lt;&amp;&gt; \xf0\x9f\x98\x80</description>"),
              std::string::npos);
    XMLTextBuffer copy;
    auto second = std::make_unique<XMLDocument>();
    ASSERT_TRUE(parseXMLDoc(*second, text, L"mem", copy));
    ASSERT_TRUE(readWStringElementNode(second->first_node(rootElementName), description));
    EXPECT_EQ(std::wstring(description), cyrillic);

    // The reader stores 256 of the 300 characters.
    ASSERT_TRUE(
        readWStringElementNode(parseRoot("<description>" + std::string(300, 'x') + "</description>"), description));
    EXPECT_EQ(std::wstring(description), std::wstring(256, L'x'));

    EXPECT_FALSE(readWStringElementNode(parseRoot(""), description));
    EXPECT_TRUE(log->contains("Missing field: description        (core::util::readWStringElementNode:"));
}

// The root must carry the expected element name, a type attribute and a version of at least 1. A
// missing attribute, version 0 or a negative version, or another root name fails. Each case
// reparses into the same document.
TEST_F(XMLHelpers, FileFrame) {
    const struct {
        std::string root;
        bool good;
    } cases[] = {
        {"<Pelto_Systems_Save_File type=\"Source Profile\" version=\"1\"/>", true},
        {"<Pelto_Systems_Save_File type=\"Source Profile\" version=\"0\"/>", false},
        {"<Pelto_Systems_Save_File type=\"Source Profile\" version=\"-2\"/>", false},
        {"<Pelto_Systems_Save_File type=\"Source Profile\"/>", false},
        {"<Pelto_Systems_Save_File version=\"1\"/>", false},
        {"<Other type=\"Source Profile\" version=\"1\"/>", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(parseXMLDoc(*doc, c.root, L"mem", buffer));
        XMLFileInfo info;
        EXPECT_EQ(readXMLDocTypeAndVersion(*doc, info), c.good) << c.root;
        if (c.good) {
            EXPECT_EQ(info.type, "Source Profile");
            EXPECT_EQ(info.version, 1);
        }
    }
}

TEST_F(XMLHelpers, FileRoundTrip) {
    createXMLDoc(*doc, XMLFileInfo{"Morva Profile", 2});
    XMLNode* root = doc->first_node(rootElementName);
    // Changing name after the write must not change the element, so the writer copies the string.
    std::string name = "gain";  // the writers copy their strings
    appendCommentNode(root, "Gains");
    writeFloatElementNode(root, name.c_str(), 0.25f);
    name = "clobbered";
    writeIntElementNode(root, "count", -3);
    writeBoolElementNode(root, "on", true);
    const std::wstring path = wide(temp.path()) + L"\\\u0444\u0430\u0439\u043b.mpr";
    ASSERT_TRUE(writeXMLDocToFile(*doc, path));

    std::string contents;
    std::ifstream in(
        std::filesystem::path(temp.path()) / std::filesystem::u8path("\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.mpr"),
        std::ios::binary);
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The saved text has an XML declaration, one tab per level, comments kept and a blank line at
    // the end. The file name has non-ASCII characters, so it is opened through u8path to check it
    // was written under that name.
    EXPECT_EQ(contents,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Pelto_Systems_Save_File type=\"Morva Profile\" version=\"2\">\n"
              "\t<!--Gains-->\n"
              "\t<gain>0.25</gain>\n"
              "\t<count>-3</count>\n"
              "\t<on>1</on>\n"
              "</Pelto_Systems_Save_File>\n\n");

    auto read = std::make_unique<XMLDocument>();
    XMLTextBuffer text;
    ASSERT_TRUE(readXMLDocFromFile(*read, path, text));
    ASSERT_NE(text, nullptr);
    XMLFileInfo info;
    ASSERT_TRUE(readXMLDocTypeAndVersion(*read, info));
    EXPECT_EQ(info.type, "Morva Profile");
    EXPECT_EQ(info.version, 2);
    const XMLNode* readRoot = read->first_node(rootElementName);
    float gain = 0;
    int count = 0;
    EXPECT_TRUE(readFloatElementNode(readRoot, "gain", gain, 0, 1));
    EXPECT_EQ(gain, 0.25f);
    EXPECT_TRUE(readIntElementNode(readRoot, "count", count, -5, 5));
    EXPECT_EQ(count, -3);
    // Comments are dropped on reading.
    EXPECT_EQ(readRoot->first_node()->name(), std::string("gain"));

    // A byte-order mark is skipped.
    std::ofstream(temp.file("bom.xml"), std::ios::binary) << "\xef\xbb\xbf" << contents;
    // The same content with a UTF-8 byte-order mark in front still parses and passes the frame
    // check.
    ASSERT_TRUE(readXMLDocFromFile(*read, wide(temp.file("bom.xml")), text));
    EXPECT_TRUE(readXMLDocTypeAndVersion(*read, info));
}

// After a failed load the buffer is null and the document is empty, even though it held a
// successful parse before. The log names the file and gives the parser's message.
TEST_F(XMLHelpers, LoadingFailures) {
    ASSERT_TRUE(parseXMLDoc(*doc, "<a/>", L"mem", buffer));
    EXPECT_FALSE(readXMLDocFromFile(*doc, wide(temp.file("missing.xml")), buffer));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(doc->first_node(), nullptr);
    EXPECT_TRUE(log->contains("Error opening input file stream for path: "));

    std::ofstream(temp.file("bad.xml"), std::ios::binary) << "<a><b>text</a>";
    EXPECT_FALSE(readXMLDocFromFile(*doc, wide(temp.file("bad.xml")), buffer));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(doc->first_node(), nullptr);
    EXPECT_TRUE(log->contains("Error parsing XML file: "));
    EXPECT_TRUE(log->contains("bad.xml :unexpected end of data :")) << log->text();

    // Deep nesting is refused instead of exhausting the stack; attributes and comments
    // cannot hide it.
    std::string deep;
    // 300 levels of nesting are refused. Each attribute value holds "/>" and each comment holds
    // "</a>", so depth must be counted with quoting and comments taken into account.
    for (int i = 0; i < 300; ++i) {
        deep += "<a x=\"/>\"><!-- </a> -->";
    }
    EXPECT_FALSE(parseXMLDoc(*doc, deep, L"deep", buffer));
    EXPECT_TRUE(log->contains("Error parsing XML file: deep :elements nested too deeply :"));
    std::string shallow;
    // 2000 sibling elements at depth two parse, so only depth is limited, not width. Here a '>'
    // inside a single-quoted attribute must not end the tag.
    for (int i = 0; i < 1000; ++i) {
        shallow += "<a x='>'/><b></b>";
    }
    EXPECT_TRUE(parseXMLDoc(*doc, "<r>" + shallow + "</r>", L"flat", buffer));
}

// The save goes through a neighbouring .tmp file. If that file cannot be opened, writeXMLDocToFile
// returns false, logs, and the earlier file keeps its bytes.
TEST_F(XMLHelpers, FailedSaveKeepsTheOldFile) {
    createXMLDoc(*doc, XMLFileInfo{"T", 1});
    const std::wstring path = wide(temp.file("keep.xml"));
    ASSERT_TRUE(writeXMLDocToFile(*doc, path));
    const std::string before = testsupport::readWholeFile(temp.file("keep.xml"));
    // A folder where the temporary file would go makes the save fail.
    std::filesystem::create_directory(temp.file("keep.xml.tmp"));
    writeIntElementNode(doc->first_node(rootElementName), "x", 1);
    EXPECT_FALSE(writeXMLDocToFile(*doc, path));
    EXPECT_TRUE(log->contains("Error opening output file stream for path: "));
    EXPECT_EQ(testsupport::readWholeFile(temp.file("keep.xml")), before);
}
