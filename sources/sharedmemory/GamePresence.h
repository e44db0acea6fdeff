#pragma once

namespace Source {

// Tells that a game runs by the presence of its named mutex: the mutex is opened with
// SYNCHRONIZE and closed at once, so the game's own use of it is never disturbed.
class GamePresence {
public:
    // The mutex RaceRoom Racing Experience holds while it runs.
    static constexpr const wchar_t* raceroomMutexName = L"RaceRoom Racing Experience";
    // Calls of isStillPresent between two tests of the mutex, plus one.
    static constexpr unsigned testEvery = 11;

    // name must outlive the object.
    explicit GamePresence(const wchar_t* name) : name(name) {}

    // Opens and closes the mutex: true when it exists.
    bool isPresent() const;
    // Counts the call and tests the mutex on every eleventh: false only when that test
    // finds it gone. The count is kept across connects, so a game that is gone is looked
    // for again at the next call.
    bool isStillPresent();

private:
    const wchar_t* name;
    unsigned calls = 0;
};

}  // namespace Source
