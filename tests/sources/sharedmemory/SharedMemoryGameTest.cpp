#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/memory/KernelHandle.h"
#include "sources/sharedmemory/GameMapping.h"
#include "tests/support/SharedMemoryGame.h"

using core::memory::KernelHandle;

using testsupport::SharedMemoryGame;

namespace {

std::wstring uniqueName(const wchar_t* prefix, const wchar_t* tag) {
    return std::wstring(prefix) + L"MORVA_FAKE_GAME_" + tag + L"_" + std::to_wstring(GetCurrentProcessId());
}

std::size_t pageSize() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

}  // namespace

TEST(SharedMemoryGame, AGameMappingSeesWhatTheGameMapsAndWrites) {
    SharedMemoryGame game;
    ASSERT_TRUE(game.started());
    for (const wchar_t* prefix : {L"", L"Local\\"}) {
        const std::wstring name = uniqueName(prefix, L"MAP");
        Source::GameMapping mapping;
        EXPECT_FALSE(mapping.open(name.c_str()));  // the game has not mapped it yet

        ASSERT_EQ(game.map(name, 5000), "ok");
        EXPECT_EQ(game.write(name, 4990, {0xDE, 0xAD, 0xBE, 0xEF}), "ok");
        ASSERT_TRUE(mapping.open(name.c_str()));
        EXPECT_EQ(mapping.size(), 2 * pageSize());
        EXPECT_EQ(mapping.data()[4990], 0xDE);
        EXPECT_EQ(mapping.data()[4993], 0xEF);
        // Writes after the open show through the same view.
        EXPECT_EQ(game.write(name, 0, {0x01}), "ok");
        EXPECT_EQ(mapping.data()[0], 0x01);

        // Our view keeps the memory, but the name is gone with the game's handle.
        EXPECT_EQ(game.unmap(name), "ok");
        EXPECT_EQ(mapping.data()[4990], 0xDE);
        mapping.close();
        EXPECT_FALSE(mapping.open(name.c_str()));
    }
}

TEST(SharedMemoryGame, RefusesBadCommandsWithAnErrorCode) {
    SharedMemoryGame game;
    const std::wstring name = uniqueName(L"", L"BAD");
    EXPECT_EQ(game.unmap(name), "error 1168");
    EXPECT_EQ(game.map(name, 0), "error 87");
    ASSERT_EQ(game.map(name, 16), "ok");
    EXPECT_EQ(game.map(name, 16), "error 87");
    EXPECT_EQ(game.write(name, 4095, {1, 2}), "error 87");  // past the view's last page
    EXPECT_EQ(game.command("write " + std::string(name.begin(), name.end()) + " 0 abc"), "error 87");
    EXPECT_EQ(game.command("jump"), "error 1");
    EXPECT_EQ(game.release(name), "error 1168");
}

TEST(SharedMemoryGame, MutexesAndEventsAsAGameKeepsThem) {
    SharedMemoryGame game;
    const std::wstring owned = uniqueName(L"", L"OWNED");
    const std::wstring free = uniqueName(L"", L"FREE");
    const std::wstring event = uniqueName(L"", L"EVENT");
    ASSERT_EQ(game.mutex(owned, true), "ok");
    ASSERT_EQ(game.mutex(free, false), "ok");
    ASSERT_EQ(game.event(event), "ok");

    const KernelHandle ownedMutexOwner(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, owned.c_str()));
    const KernelHandle freeMutexOwner(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, free.c_str()));
    const KernelHandle readyEventOwner(OpenEventW(SYNCHRONIZE, FALSE, event.c_str()));
    ASSERT_TRUE(ownedMutexOwner);
    ASSERT_TRUE(freeMutexOwner);
    ASSERT_TRUE(readyEventOwner);
    const HANDLE ownedMutex = ownedMutexOwner.get();
    const HANDLE freeMutex = freeMutexOwner.get();
    const HANDLE readyEvent = readyEventOwner.get();
    EXPECT_EQ(WaitForSingleObject(ownedMutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(freeMutex, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    ReleaseMutex(freeMutex);
    EXPECT_EQ(game.release(free), "error 288");  // not the game's to release

    EXPECT_EQ(WaitForSingleObject(readyEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(game.signal(event), "ok");
    EXPECT_EQ(WaitForSingleObject(readyEvent, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(readyEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // auto-reset

    EXPECT_EQ(game.closeMutex(free), "ok");
    EXPECT_EQ(game.release(owned), "ok");
    EXPECT_EQ(WaitForSingleObject(ownedMutex, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    ReleaseMutex(ownedMutex);

    // A killed game abandons what its thread holds.
    const std::wstring held = uniqueName(L"", L"HELD");
    ASSERT_EQ(game.mutex(held, true), "ok");
    const KernelHandle heldMutex(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, held.c_str()));
    game.kill();
    EXPECT_EQ(game.map(uniqueName(L"", L"AFTER"), 16), "");
    EXPECT_EQ(WaitForSingleObject(heldMutex.get(), 5000), static_cast<DWORD>(WAIT_ABANDONED));
    ReleaseMutex(heldMutex.get());
}

TEST(SharedMemoryGame, NamesWithBlanksAndTheGamesOwnZeroWait) {
    SharedMemoryGame game;
    const std::wstring name = uniqueName(L"Global\\", L"A GAME 100%");
    ASSERT_EQ(game.mutex(name, false), "ok");
    const KernelHandle mutexOwner(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str()));
    ASSERT_TRUE(mutexOwner);
    const HANDLE mutex = mutexOwner.get();
    // While this thread holds the mutex the game's zero wait times out; once released the
    // game takes it.
    ASSERT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(game.wait(name), "error 258");
    ASSERT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(game.wait(name), "ok");
    EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(game.release(name), "ok");
    EXPECT_EQ(game.wait(uniqueName(L"", L"NONE")), "error 1168");
}
