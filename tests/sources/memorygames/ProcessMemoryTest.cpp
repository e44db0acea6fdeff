#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/memory/KernelHandle.h"
#include "sources/processexplorer/ProcessMemory.h"
#include "tests/helpers/explorer64/FakeMemoryGameProcess.h"

namespace PM = Source::ProcessMemory;
using testsupport::FakeMemoryGameProcess;

namespace {

class ProcessMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.ready());
        owner.reset(OpenProcess(PROCESS_VM_READ, FALSE, game.processId()));
        ASSERT_TRUE(owner);
        process = owner.get();
    }

    FakeMemoryGameProcess game{L"SHIFT2U.exe"};
    core::memory::KernelHandle owner;
    HANDLE process = nullptr;
};

}  // namespace

TEST_F(ProcessMemoryTest, GamesAreFoundInAnyCaseAndModulesOnlyByTheirExactName) {
    EXPECT_EQ(PM::findProcessId(L"shift2u.EXE"), game.processId());
    EXPECT_EQ(PM::findProcessId(L"SHIFT2U"), 0u);
    DWORD id = 0;
    std::uint32_t base = 0;
    std::uint32_t ms = 1;
    std::uint32_t ls = 1;
    ASSERT_TRUE(PM::findProcessMainModule(L"Shift2U.exe", id, base, ms, ls));
    EXPECT_EQ(id, game.processId());
    EXPECT_EQ(base, FakeMemoryGameProcess::imageBase);
    EXPECT_EQ(ms, 0x00010000u);
    EXPECT_EQ(ls, 0x00020000u);
    EXPECT_FALSE(PM::findProcessMainModule(L"NoSuchGame.exe", id, base, ms, ls));

    EXPECT_EQ(PM::findModuleBase(game.processId(), L"Engine.dll"), game.engineBase());
    EXPECT_EQ(PM::findModuleBase(game.processId(), L"engine.dll"), 0u);
    EXPECT_EQ(PM::findModuleBase(game.processId(), L"ENGINE.DLL"), 0u);
    EXPECT_EQ(PM::findModuleBase(0, L"Engine.dll"), 0u);
}

TEST_F(ProcessMemoryTest, ChainsAddEachLevelsOwnOffsetAfterItsRead) {
    const std::uint32_t offsets[6] = {0x8, 0x14, 0x24, 0x38, 0x4C, 0x64};
    // links[0] holds the start pointer; link i + 1 lies at links[i] + offsets[i].
    std::vector<std::uint32_t> targets;
    const std::uint32_t start = game.allocate(16);
    std::uint32_t at = start;
    for (int level = 0; level < 6; ++level) {
        const std::uint32_t target = game.allocate(256);
        ASSERT_TRUE(game.put(at, target));
        targets.push_back(target);
        at = target + offsets[level];
    }
    const auto chain = [&](unsigned levels) {
        return PM::readPointerChain(process, start, levels, offsets[0], offsets[1], offsets[2], offsets[3], offsets[4],
                                    offsets[5]);
    };
    EXPECT_EQ(chain(0), start);
    for (unsigned levels = 1; levels <= 6; ++levels) {
        EXPECT_EQ(chain(levels), targets[levels - 1] + offsets[levels - 1]) << levels << " levels";
    }
    EXPECT_EQ(chain(7), 0u);

    // A null link at any level ends the chain with 0.
    for (int level = 1; level < 6; ++level) {
        const std::uint32_t link = targets[level - 1] + offsets[level - 1];
        ASSERT_TRUE(game.put(link, std::uint32_t{0}));
        EXPECT_EQ(chain(6), 0u) << "null at level " << level;
        EXPECT_EQ(chain(level), link) << "the chain up to the null link";
        ASSERT_TRUE(game.put(link, targets[level]));
    }
    // A link into memory that is never mapped.
    ASSERT_TRUE(game.put(targets[2] + offsets[2], std::uint32_t{0x10}));
    EXPECT_EQ(chain(6), 0u);

    float value = 0.0f;
    ASSERT_TRUE(game.putFloats(targets[0], {2.5f}));
    EXPECT_TRUE(PM::readBlock(process, targets[0], &value, sizeof value));
    EXPECT_EQ(value, 2.5f);
    EXPECT_FALSE(PM::readBlock(process, 0x10, &value, sizeof value));
}
