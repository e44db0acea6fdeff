#pragma once

namespace Source::ProcessMemory {

// The two newest samples a memory-reading source keeps: the current one and the one before
// it. A source decides first whether a sample is new data at all, then takes it.
template <typename Sample>
struct SampleHistory {
    Sample current{};
    Sample previous{};
    bool haveSample = false;
    bool havePrevious = false;

    void reset() {
        haveSample = false;
        havePrevious = false;
    }
    // The current sample becomes the previous one and next the current one; true when there
    // is a previous one to compare with.
    bool take(const Sample& next) {
        if (haveSample) {
            previous = current;
            havePrevious = true;
        }
        current = next;
        haveSample = true;
        return havePrevious;
    }
};

}  // namespace Source::ProcessMemory
