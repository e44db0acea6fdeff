#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/util/FilePath.h"
#include "core/util/StringConversion.h"
#include "engine/firmware/CRC32.h"
#include "engine/firmware/ROMFileStruct.h"
#include "tests/engine/firmware/RomBuilder.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

namespace {

using Morva::ROMFileStruct;
using romtest::RomBuilder;

std::vector<std::uint8_t> text(const char* characters) {
    return std::vector<std::uint8_t>(characters, characters + std::strlen(characters));
}

std::wstring wide(const std::string& path) {
    return core::util::utf8ToWString(path);
}

// A path of the program's (Windows) form as this system's file streams take it.
std::string nativePath(const std::wstring& path) {
    std::string native = core::util::wstringToUTF8(path);
#ifndef _WIN32
    for (char& c : native) {
        if (c == '\\') {
            c = '/';
        }
    }
#endif
    return native;
}

// The path as the reader writes it into the log: Windows separators, narrowed.
std::string logged(const std::string& path) {
    return core::util::wstringToUTF8(core::util::FilePath(wide(path)).toWString());
}

TEST(CRC32, KnownValues) {
    const Morva::CRC32 crc;
    const std::vector<std::uint8_t> check = text("123456789");
    EXPECT_EQ(crc.compute(check.data(), check.size()), 0xCBF43926u);
    EXPECT_EQ(crc.compute(nullptr, 0), 0u);
    EXPECT_EQ(crc.compute(check.data(), 0), 0u);
    const std::vector<std::uint8_t> fox = text("The quick brown fox jumps over the lazy dog");
    EXPECT_EQ(crc.compute(fox.data(), fox.size()), 0x414FA339u);
    // The table and the tests' bitwise form agree on every byte value.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<std::uint8_t>(255 - i);
    }
    EXPECT_EQ(crc.compute(all.data(), all.size()), romtest::bitwiseCrc32(all.data(), all.size()));
}

struct ReadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool expectRead;
    const char* expectLog;  // the line that names the file, or nullptr
    std::size_t expectLines;
};

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

std::vector<std::uint8_t> withTrailing(std::vector<std::uint8_t> bytes) {
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x00});
    return bytes;
}

std::vector<std::uint8_t> flipped(std::vector<std::uint8_t> bytes, std::size_t offset) {
    bytes[offset] ^= 0x01;
    return bytes;
}

RomBuilder threeLines() {
    return RomBuilder()
        .line(0x1000, {0x12, 0x34, 0x56, 0x78}, 0xD8)
        .line(0x1004, std::vector<std::uint8_t>(255, 0xAB), 0x11)
        .line(0x1F000, {}, 0x22);
}

TEST(ROMFile, ReadsAndChecksFiles) {
    const std::vector<std::uint8_t> three = threeLines().bytes();
    const std::vector<std::uint8_t> one = RomBuilder().line(0x2000, {1, 2, 3}, 0x7F).bytes();
    // Header 9, first line 4 + 1 + 4 + 1, second line 4 + 1 + 255 + 1, third 6, CRC 4.
    ASSERT_EQ(three.size(), 9u + 10 + 261 + 6 + 4);
    const ReadCase cases[] = {
        {"no lines", RomBuilder().bytes(), true, nullptr, 0},
        {"one line", one, true, nullptr, 1},
        {"three lines", three, true, nullptr, 3},
        {"N = 0x8000 means none", RomBuilder().countWord(0x8000).bytes(), true, nullptr, 0},
        {"N = 0xFFFF means none", RomBuilder().countWord(0xFFFF).bytes(), true, nullptr, 0},
        {"trailing bytes are ignored", withTrailing(three), true, nullptr, 3},
        {"empty file", {}, false, "Error reading file: ", 0},
        {"cut in the header", cut(three, 8), false, "Error reading file: ", 0},
        {"cut in a line's address", cut(three, 12), false, "Error reading file: ", 0},
        {"cut in a line's data", cut(three, 9 + 10 + 100), false, "Error reading file: ", 0},
        {"cut before a line's checksum", cut(three, 9 + 10 + 260), false, "Error reading file: ", 0},
        {"cut in the CRC", cut(three, three.size() - 1), false, "Error reading file: ", 0},
        {"more lines counted than written", RomBuilder().line(0x2000, {1}, 0).countWord(2).bytes(), false,
         "Error reading file: ", 0},
        {"a flipped data byte", flipped(three, 9 + 10 + 5 + 7), false, "CRC error for: ", 3},
        {"a flipped CRC byte", flipped(three, three.size() - 2), false, "CRC error for: ", 3},
    };
    testsupport::TempFolder temp;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* log = testsupport::CapturingLogger::install();
        const std::string path = temp.file("case.rom");
        romtest::writeFile(path, c.bytes);
        ROMFileStruct rom;
        rom.lines.resize(9);  // whatever was there before goes
        EXPECT_EQ(ROMFileStruct::parseROMFile(wide(path), rom), c.expectRead);
        EXPECT_EQ(rom.lines.size(), c.expectLines);
        if (c.expectLog == nullptr) {
            EXPECT_EQ(log->text(), "");
        } else {
            EXPECT_TRUE(log->contains(c.expectLog + logged(path) + "        (Morva::ROMFileStruct::parseROMFile"))
                << log->text();
            EXPECT_EQ(log->lines().size(), 1u);
        }
    }
}

TEST(ROMFile, FieldsOfThreeLines) {
    testsupport::TempFolder temp;
    const std::string path = temp.file("three.rom");
    romtest::writeFile(path, threeLines().ids(0x1234, 0xABCD).version(9, 8, 7).bytes());
    ROMFileStruct rom;
    ASSERT_TRUE(ROMFileStruct::parseROMFile(wide(path), rom));
    EXPECT_EQ(rom.vendorId, 0x1234);
    EXPECT_EQ(rom.productId, 0xABCD);
    EXPECT_EQ(std::vector<int>(rom.version, rom.version + 3), (std::vector<int>{9, 8, 7}));
    ASSERT_EQ(rom.lines.size(), 3u);
    EXPECT_EQ(rom.lines[0].address, 0x1000u);
    EXPECT_EQ(rom.lines[0].data, (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(rom.lines[0].checksum, 0xD8);
    EXPECT_EQ(rom.lines[1].data, std::vector<std::uint8_t>(255, 0xAB));
    EXPECT_EQ(rom.lines[1].checksum, 0x11);
    EXPECT_EQ(rom.lines[2].address, 0x1F000u);
    EXPECT_TRUE(rom.lines[2].data.empty());
    // A line of 255 bytes is read, but the seat cannot take it.
    EXPECT_FALSE(rom.isProgrammable());
}

TEST(ROMFile, ACrcFailureKeepsWhatWasRead) {
    testsupport::TempFolder temp;
    const std::string path = temp.file("bad.rom");
    romtest::writeFile(path, flipped(threeLines().version(4, 5, 6).bytes(), 2));
    ROMFileStruct rom;
    EXPECT_FALSE(ROMFileStruct::parseROMFile(wide(path), rom));
    EXPECT_EQ(rom.productId, 0xFC51);
    EXPECT_EQ(rom.version[1], 5);
    EXPECT_EQ(rom.lines.size(), 3u);
}

TEST(ROMFile, ASecondFileReplacesTheFirst) {
    testsupport::TempFolder temp;
    romtest::writeFile(temp.file("first.rom"), threeLines().bytes());
    romtest::writeFile(temp.file("second.rom"), RomBuilder().version(7, 7, 7).line(0x3000, {5}, 0x44).bytes());
    romtest::writeFile(temp.file("short.rom"), cut(threeLines().bytes(), 30));
    ROMFileStruct rom;
    ASSERT_TRUE(ROMFileStruct::parseROMFile(wide(temp.file("first.rom")), rom));
    ASSERT_TRUE(ROMFileStruct::parseROMFile(wide(temp.file("second.rom")), rom));
    ASSERT_EQ(rom.lines.size(), 1u);
    EXPECT_EQ(rom.lines[0].address, 0x3000u);
    EXPECT_EQ(rom.version[0], 7);
    // A file that ends early leaves nothing of either.
    EXPECT_FALSE(ROMFileStruct::parseROMFile(wide(temp.file("short.rom")), rom));
    EXPECT_TRUE(rom.lines.empty());
    EXPECT_EQ(rom.vendorId, 0);
}

TEST(ROMFile, MissingFilesFoldersAndSeparators) {
    testsupport::TempFolder temp;
    std::filesystem::create_directory(temp.file("firmware.rom"));
    std::filesystem::create_directory(temp.file("sub"));
    romtest::writeFile(temp.file("sub/inside.rom"), RomBuilder().line(0x2000, {1}, 2).bytes());
    struct Case {
        std::wstring path;
        bool expectRead;
        const char* expectLog;
    };
    // The folder's own separators, then the same path written with '/' only.
    std::wstring slashed = wide(temp.file("sub"));
    for (wchar_t& c : slashed) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    const Case cases[] = {
        {wide(temp.file("missing.rom")), false, "File not found: "},
        {wide(temp.file("firmware.rom")), false, "File not found: "},
        {slashed + L"/inside.rom", true, nullptr},
        {wide(temp.file("sub")) + L"\\inside.rom", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(core::util::wstringToUTF8(c.path));
        auto* log = testsupport::CapturingLogger::install();
        ROMFileStruct rom;
        EXPECT_EQ(ROMFileStruct::parseROMFile(c.path, rom), c.expectRead);
        if (c.expectLog != nullptr) {
            EXPECT_TRUE(
                log->contains(c.expectLog + core::util::wstringToUTF8(core::util::FilePath(c.path).toWString())))
                << log->text();
        } else {
            EXPECT_EQ(rom.lines.size(), 1u);
            EXPECT_EQ(log->text(), "");
        }
    }
}

// The reader takes the largest ROM there can be whole, and of a longer file no more.
TEST(ROMFile, TheLargestRomIsReadWhole) {
    RomBuilder builder;
    for (std::size_t i = 0; i < ROMFileStruct::largestLineCount; ++i) {
        builder.line(static_cast<std::uint32_t>(0x1000 + i),
                     std::vector<std::uint8_t>(255, static_cast<std::uint8_t>(i)), static_cast<std::uint8_t>(i >> 8));
    }
    std::vector<std::uint8_t> bytes = builder.bytes();
    ASSERT_EQ(bytes.size(), ROMFileStruct::largestFileSize);
    ASSERT_EQ(ROMFileStruct::largestFileSize, 8552200u);
    bytes.resize(bytes.size() + 70000, 0x5A);
    testsupport::TempFolder temp;
    romtest::writeFile(temp.file("largest.rom"), bytes);
    ROMFileStruct rom;
    ASSERT_TRUE(ROMFileStruct::parseROMFile(wide(temp.file("largest.rom")), rom));
    ASSERT_EQ(rom.lines.size(), ROMFileStruct::largestLineCount);
    EXPECT_EQ(rom.lines.back().data, std::vector<std::uint8_t>(255, static_cast<std::uint8_t>(32766)));
}

// The checked-in fixture was written by fixtures/make_three_lines_rom.py, whose CRC is
// Python's zlib.crc32: it pins the reader and the tests' builder to an outside computation.
TEST(ROMFile, TheCheckedInFixture) {
    ROMFileStruct rom;
    // Relative paths are taken from the executable's folder, where the build copies it.
    ASSERT_TRUE(ROMFileStruct::parseROMFile(L"firmware-fixtures/three-lines.rom", rom));
    EXPECT_EQ(rom.vendorId, 0x04D8);
    EXPECT_EQ(rom.productId, 0xFD51);
    EXPECT_EQ(std::vector<int>(rom.version, rom.version + 3), (std::vector<int>{2, 1, 7}));
    ASSERT_EQ(rom.lines.size(), 3u);
    EXPECT_EQ(rom.lines[1].address, 0x1004u);
    EXPECT_EQ(rom.lines[1].data.size(), 56u);
    EXPECT_EQ(rom.lines[1].data[55], 0x57);
    EXPECT_EQ(rom.lines[2].address, 0x1F000u);
    EXPECT_TRUE(rom.isProgrammable());

    RomBuilder same;
    same.version(2, 1, 7);
    for (const Morva::ROMFileLine& line : rom.lines) {
        same.line(line.address, line.data, line.checksum);
    }
    const std::wstring absolute = [] {
        core::util::FilePath path(L"firmware-fixtures/three-lines.rom");
        path.exists();
        return path.toWString();
    }();
    const std::vector<std::uint8_t> file = romtest::readFile(nativePath(absolute));
    ASSERT_EQ(file.size(), 92u);
    EXPECT_EQ(same.bytes(), file);
    const Morva::CRC32 crc;
    EXPECT_EQ(crc.compute(file.data(), 88), 0x0B81AF69u);
}

TEST(ROMFile, WhatTheSeatCanTake) {
    struct Case {
        const char* name;
        std::vector<Morva::ROMFileLine> lines;
        bool programmable;
    };
    const std::vector<std::uint8_t> full(56, 1);
    const std::vector<std::uint8_t> over(57, 1);
    const Case cases[] = {
        {"no lines", {}, false},
        {"one line at the lowest address, full", {{0x1000, full, 0}}, true},
        {"an address below 0x1000", {{0x1000, {1}, 0}, {0x0FFF, {1}, 0}}, false},
        {"57 data bytes", {{0x1000, over, 0}}, false},
        {"empty lines", {{0x1000, {}, 0}, {0xFFFFFFFF, {}, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ROMFileStruct rom;
        rom.lines = c.lines;
        EXPECT_EQ(rom.isProgrammable(), c.programmable);
    }
}

}  // namespace
