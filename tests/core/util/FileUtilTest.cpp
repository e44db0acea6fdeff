#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "core/util/FilePath.h"
#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"
#include "core/util/StringConversion.h"
#include "tests/support/TempFolder.h"

using namespace core::util;

namespace {

std::wstring wide(const std::string& path) {
    return FilePath(utf8ToWString(path)).toWString();
}

bool contains(const std::vector<std::wstring>& list, const std::wstring& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

}  // namespace

TEST(FileUtil, CheckFileName) {
    const struct {
        std::wstring name;
        int result;
    } cases[] = {
        {L"profile", 0},
        {L"my profile.spr", 0},
        {L".spr", 0},
        {L"ab:c", 58},
        {L"...", 46},
        {L".", 46},
        {L"a\"b", 34},
        {L"a*b", 42},
        {L"a/b", 47},
        {L"a<b", 60},
        {L"a>b", 62},
        {L"a?b", 63},
        {L"a\\b", 92},
        {L"a|b", 124},
        {L"a\tb", 9},
        {L"\x1f", 31},
        {L"con.txt", -4},
        {L"CON", -4},
        {L"aux", -3},
        {L"Nul.spr", -5},
        {L"prn", -6},
        {L"clock$", -2},
        {L"Com3", -9},
        {L"COM1", -7},
        {L"com9", -15},
        {L"lpt1", -16},
        {L"LPT9.x", -24},
        {L"COM10", 0},
        {L"console", 0},
        {L"com", 0},
        {L"\u041f\u0440.spr", 0},
        {std::wstring(255, L'a'), 0},
        {std::wstring(256, L'a'), -1},
        {std::wstring(300, L'a') + L":", -1},  // only 256 characters are scanned
        {std::wstring(10, L'a') + L":" + std::wstring(300, L'a'), 58},
        {L"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkFileName(c.name.c_str()), c.result) << convertWStringToString(c.name);
    }
    EXPECT_EQ(checkFileName(nullptr), -1);
}

TEST(FileUtil, PathJoiningAndExtensions) {
    const struct {
        std::wstring folder, path, result;
    } joins[] = {
        {L"C:\\data\\", L"x.spr", L"C:\\data\\x.spr"},
        {L"C:\\data", L"x.spr", L"C:\\data\\x.spr"},
        {L"C:\\data\\", L"D:\\y.spr", L"D:\\y.spr"},
        {L"C:\\data\\\\", L"x", L"C:\\data\\x"},  // only one trailing separator is dropped
        {L"", L"x", L"\\x"},
    };
    for (const auto& j : joins) {
        std::wstring folder = j.folder;
        appendPath(folder, j.path);
        EXPECT_EQ(folder, j.result);
    }
    EXPECT_TRUE(isAbsolutePath(L"C:\\x"));
    EXPECT_TRUE(isAbsolutePath(L"\\\\?\\C:\\x"));
    EXPECT_FALSE(isAbsolutePath(L"\\x"));
    EXPECT_FALSE(isAbsolutePath(L"C:x"));

    EXPECT_EQ(getExtension(L"a.b.spr"), L"spr");
    EXPECT_EQ(getExtension(L"a"), L"");
    EXPECT_EQ(getExtension(L"a."), L"");
    EXPECT_EQ(removeExtension(L"a.b.spr"), L"a.b");
    EXPECT_EQ(removeExtension(L"noext"), L"noext");

    const std::vector<std::wstring> spr{L"spr"};
    EXPECT_TRUE(hasExtension(spr, L"a.spr"));
    EXPECT_FALSE(hasExtension(spr, L"a.SPR"));
    EXPECT_FALSE(hasExtension(spr, L"a"));
    EXPECT_TRUE(hasExtension({L"*"}, L"a"));
    EXPECT_FALSE(hasExtension({}, L"a.spr"));

    FilePath path(L"C:/games/x/profile.mpr");
    EXPECT_EQ(path.toWString(), L"C:\\games\\x\\profile.mpr");
    EXPECT_EQ(path.getFileName(), L"profile.mpr");
    EXPECT_EQ(path.getExtension(), L"mpr");
    EXPECT_EQ(FilePath(L"plain").getFileName(), L"plain");
}

TEST(FileUtil, ExecutableFolderEndsWithOneSeparator) {
    const std::wstring folder = getExecutableFolder();
    ASSERT_GE(folder.size(), 2u);
    EXPECT_EQ(folder.back(), L'\\');
    EXPECT_NE(folder[folder.size() - 2], L'\\');
    // A relative path is taken against it.
    EXPECT_EQ(makeAbsolutePath(L"x.spr"), folder + L"x.spr");
}

TEST(FileUtil, ListingAFolder) {
    testsupport::TempFolder temp;
    std::filesystem::create_directory(std::filesystem::path(temp.path()) / "sub");
    std::ofstream(temp.file("a.spr")) << "x";
    std::ofstream(temp.file("b.mpr")) << "x";
    std::ofstream(temp.file("c.spr")) << "x";

    std::vector<std::wstring> folders{L"old"}, files{L"old"};
    listFolder(folders, files, false, wide(temp.path()));
    EXPECT_TRUE(contains(folders, L"..\\"));
    EXPECT_TRUE(contains(folders, L"sub\\"));
    EXPECT_FALSE(contains(folders, L".\\"));
    EXPECT_EQ(folders.size(), 2u);
    EXPECT_EQ(files.size(), 3u);

    listFolder(folders, files, true, wide(temp.path()) + L"\\");
    EXPECT_EQ(folders.size(), 4u);
    EXPECT_EQ(files.size(), 6u);

    std::vector<std::wstring> spr;
    listFilesWithExtensions(spr, folders, {L"spr"}, wide(temp.path()));
    std::sort(spr.begin(), spr.end());
    EXPECT_EQ(spr, (std::vector<std::wstring>{L"a.spr", L"c.spr"}));
    EXPECT_EQ(folders.size(), 2u);

    listFolder(folders, files, false, wide(temp.path()) + L"\\missing");
    EXPECT_TRUE(folders.empty());
    EXPECT_TRUE(files.empty());
    // A pattern beyond 259 characters finds nothing.
    listFolder(folders, files, false, wide(temp.path()) + L"\\" + std::wstring(300, L'a'));
    EXPECT_TRUE(files.empty());

    FilePath file(wide(temp.file("a.spr")));
    EXPECT_TRUE(file.exists());
    FilePath folder(wide(temp.path()) + L"\\sub");
    EXPECT_FALSE(folder.exists());
    FilePath missing(wide(temp.file("none.spr")));
    EXPECT_FALSE(missing.exists());
}

TEST(FileUtil, RootListsTheDrives) {
    std::vector<std::wstring> folders, files{L"kept"}, drives;
    getLogicalDrives(drives);
    listFolder(folders, files, true, L"\\");
    EXPECT_EQ(folders, drives);
    EXPECT_EQ(files, (std::vector<std::wstring>{L"kept"}));
#ifdef _WIN32
    EXPECT_TRUE(contains(drives, L"C:\\"));
    EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
    const std::wstring documents = getCommonDocumentsFolder();
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(documents.back(), L'\\');
#endif
}

TEST(FileUtil, ReplacingAFileKeepsTheOldOneOnFailure) {
    testsupport::TempFolder temp;
    const std::wstring path = wide(temp.path()) + L"\\\u041f\u0440\u043e\u0444\u0438\u043b\u044c.txt";
    ASSERT_EQ(replaceFileContents(path, "first"), FileWriteResult::ok);
    ASSERT_EQ(replaceFileContents(path, "second"), FileWriteResult::ok);
    std::string contents;
    ASSERT_TRUE(readFileContents(path, contents));
    EXPECT_EQ(contents, "second");
    // The file carries its wide name and no temporary file is left.
    std::vector<std::wstring> folders, files;
    listFolder(folders, files, false, wide(temp.path()));
    EXPECT_EQ(files, (std::vector<std::wstring>{L"\u041f\u0440\u043e\u0444\u0438\u043b\u044c.txt"}));

    // A folder in the way cannot be replaced.
    const std::wstring folderPath = wide(temp.path()) + L"\\sub";
    std::filesystem::create_directory(std::filesystem::path(temp.path()) / "sub");
    EXPECT_NE(replaceFileContents(folderPath, "x"), FileWriteResult::ok);
    // Nor can a file in a missing folder be written.
    EXPECT_EQ(replaceFileContents(wide(temp.path()) + L"\\missing\\x.txt", "x"), FileWriteResult::openFailed);
    EXPECT_FALSE(readFileContents(wide(temp.path()) + L"\\missing\\x.txt", contents));
}

// A folder for letter-case changes; a test's rule for the moves is dropped at its end.
class LetterCase : public ::testing::Test {
protected:
    void TearDown() override { detail::setLetterCaseMove(nullptr); }

    void write(const std::wstring& name, const std::string& contents) {
        ASSERT_EQ(replaceFileContents(folder + name, contents), FileWriteResult::ok);
    }
    std::string read(const std::wstring& name) {
        std::string contents;
        EXPECT_TRUE(readFileContents(folder + name, contents)) << wstringToUTF8(name);
        return contents;
    }
    // The folder's files and sub-folders, sorted, ".." left out.
    std::vector<std::wstring> entries() {
        std::vector<std::wstring> folders, names;
        listFolder(folders, names, false, folder);
        std::copy_if(folders.begin(), folders.end(), std::back_inserter(names),
                     [](const std::wstring& name) { return name != L"..\\"; });
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempFolder temp;
    const std::wstring folder = wide(temp.path()) + L"\\";
};

using Move = std::pair<std::wstring, std::wstring>;

// Entries left under the names aside (by a change that stopped half way, say) are passed by.
TEST_F(LetterCase, TheFolderStoresTheNewName) {
    write(L"ABC.spr.case", "stale");
    std::filesystem::create_directory(std::filesystem::path(temp.path()) / "ABC.spr.2.case");
    std::vector<Move> moves;
    bool straightGaveTheName = false;
    detail::setLetterCaseMove([&](const std::wstring& source, const std::wstring& target) {
        const bool moved = detail::moveFile(source, target);
        if (moves.empty()) {
            straightGaveTheName = moved && detail::storedName(target) == FilePath(target).getFileName();
        }
        moves.push_back({source, target});
        return moved;
    });
    for (const auto& [from, to] : {Move{L"abc.spr", L"ABC.spr"}, Move{L"\u00f6lprofil.spr", L"\u00d6lprofil.spr"}}) {
        SCOPED_TRACE(wstringToUTF8(to));
        write(from, "kept");
        moves.clear();
        EXPECT_EQ(changeLetterCase(folder + from, folder + to), folder + to);
        EXPECT_EQ(read(to), "kept");
        // Straight to the new name first. Only when the folder kept the old name (as wine
        // does) through a free name aside; never after the folder took the new one, which on
        // Windows could give the old name back.
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.front(), (Move{folder + from, folder + to}));
        if (straightGaveTheName) {
            EXPECT_EQ(moves.size(), 1u);
        } else {
            ASSERT_EQ(moves.size(), 3u);
            EXPECT_EQ(moves[2], (Move{moves[1].second, folder + to}));
        }
#ifndef _WIN32
        EXPECT_TRUE(straightGaveTheName);
#endif
    }
    EXPECT_EQ(entries(),
              (std::vector<std::wstring>{L"ABC.spr", L"ABC.spr.2.case\\", L"ABC.spr.case", L"\u00d6lprofil.spr"}));
    EXPECT_EQ(read(L"ABC.spr.case"), "stale");
#ifdef _WIN32
    // The folder's own letter case, whatever the case asked with.
    EXPECT_EQ(detail::storedName(folder + L"abc.SPR"), L"ABC.spr");
#endif
    EXPECT_EQ(changeLetterCase(folder + L"missing.spr", folder + L"MISSING.spr"), L"");
}

// The straight move refused, moves that fail or that end under another name, acted out by
// rules for the moves: the result is where the file is, with the name the folder stores.
TEST_F(LetterCase, TheResultIsTheNameTheFolderEndsUpStoring) {
    const std::wstring oldPath = folder + L"Abc.spr";
    const std::wstring newPath = folder + L"ABC.spr";
    const auto ontoNew = [&](const std::wstring& to) { return to == newPath; };
    using Rule = std::function<bool(const std::wstring& from, const std::wstring& to)>;
    const struct {
        const char* what;
        Rule move;  // empty: the file system's own
        std::wstring stored;
        std::vector<std::wstring> entries;
    } cases[] = {
        {"the straight move refused: through a free name aside",
         [&](const std::wstring& from, const std::wstring& to) {
             return !(from == oldPath && ontoNew(to)) && detail::moveFile(from, to);
         },
         L"ABC.spr",
         {L"ABC.spr", L"ABC.spr.case"}},
        {"every move refused",
         [](const std::wstring&, const std::wstring&) { return false; },
         L"Abc.spr",
         {L"ABC.spr.case", L"Abc.spr"}},
        {"moves onto the new name refused: back to the old one",
         [&](const std::wstring& from, const std::wstring& to) { return !ontoNew(to) && detail::moveFile(from, to); },
         L"Abc.spr",
         {L"ABC.spr.case", L"Abc.spr"}},
        {"moves onto the new name and back refused: left aside",
         [&](const std::wstring& from, const std::wstring& to) {
             return !ontoNew(to) && to != oldPath && detail::moveFile(from, to);
         },
         L"ABC.spr.2.case",
         {L"ABC.spr.2.case", L"ABC.spr.case"}},
#ifdef _WIN32
        // As a folder that gives a name coming in the long name that left it shortly before.
        {"moves onto the new name end under the old one",
         [&](const std::wstring& from, const std::wstring& to) {
             return detail::moveFile(from, ontoNew(to) ? oldPath : to);
         },
         L"Abc.spr",
         {L"ABC.spr.case", L"Abc.spr"}},
#else
        // Where letter case tells names apart, another file may have the new name.
        {"a file under the new name", nullptr, L"Abc.spr", {L"ABC.spr", L"ABC.spr.case", L"Abc.spr"}},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::wstring& name : entries()) {
            detail::removeFile(folder + name);
        }
        write(L"Abc.spr", "kept");
        write(L"ABC.spr.case", "stale");
        if (c.move == nullptr) {
            write(L"ABC.spr", "other");
        }
        detail::setLetterCaseMove(c.move);
        EXPECT_EQ(changeLetterCase(oldPath, newPath), folder + c.stored);
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(read(c.stored), "kept");
        EXPECT_EQ(read(L"ABC.spr.case"), "stale");
        if (c.move == nullptr) {
            EXPECT_EQ(read(L"ABC.spr"), "other");
        }
    }
}

TEST(FileUtil, ReadingWithALimitTakesOnlyTheFirstBytes) {
    testsupport::TempFolder temp;
    const std::string native = temp.file("long.bin");
    std::ofstream(native, std::ios::binary) << std::string(40000, 'x') << "tail";
    const std::wstring path = wide(native);
    std::string contents = "old";
    EXPECT_EQ(readFileContents(path, contents, 16390), FileReadResult::ok);
    EXPECT_EQ(contents, std::string(16390, 'x'));
    EXPECT_EQ(readFileContents(path, contents, 0), FileReadResult::ok);
    EXPECT_EQ(contents, "");
    EXPECT_EQ(readFileContents(path, contents, 50000), FileReadResult::ok);
    EXPECT_EQ(contents.size(), 40004u);
    EXPECT_EQ(readFileContents(wide(temp.file("missing.bin")), contents, 10), FileReadResult::openFailed);
}
