#pragma once

namespace testsupport {

// Which build of a fake game runs: this build's own, or the 64-bit one that MorvaExplorer64
// serves.
enum class FakeGameWidth { Native, SixtyFour };

// The 32-bit build makes no 64-bit programs: its 64-bit fakes are the win64 build's, copied
// into folders named "<folder>64" beside its tests.
inline bool isCopiedFrom64BitBuild(FakeGameWidth width) {
    return width == FakeGameWidth::SixtyFour && sizeof(void*) == 4;
}

}  // namespace testsupport
