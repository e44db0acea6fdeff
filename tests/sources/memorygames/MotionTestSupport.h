#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"

// Helpers for the tests of the memory-reading sources' maths.
namespace memorytest {

// The lever arm of the car sources.
inline core::matrix::GPVector3 carLever() {
    return core::matrix::GPVector3(0.0f, 0.9f, 0.45f);
}

// Metres per second squared in G, as the sources convert them.
constexpr float perG = 0.101936795f;

::testing::AssertionResult near(const core::matrix::GPVector3& actual, const core::matrix::GPVector3& expected,
                                float tolerance = 1e-5f);

// What one tick gives: whether it is valid, and the hold it asks for (none by default).
struct Expected {
    bool valid;
    bool hold = false;
    float holdTime = 0.0f;
};

// A named sequence of a source's inputs and what each of them gives.
template <typename Input>
struct Sequence {
    std::string name;
    std::vector<Input> inputs;
    std::vector<Expected> outputs;
};

// Runs each sequence through a fresh maths object from make(): update(motion, input, output)
// gets an output that still carries an earlier tick's hold, which no tick may keep.
template <typename Input, typename Make, typename Update>
void expectSequences(const std::vector<Sequence<Input>>& sequences, Make&& make, Update&& update) {
    for (const Sequence<Input>& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        auto motion = make();
        Source::SourceOutput output;
        for (std::size_t i = 0; i < sequence.inputs.size(); ++i) {
            output.hold = true;
            output.holdTime = 9.0f;
            update(motion, sequence.inputs[i], output);
            EXPECT_EQ(output.valid, sequence.outputs[i].valid) << "input " << i;
            EXPECT_EQ(output.hold, sequence.outputs[i].hold) << "input " << i;
            EXPECT_EQ(output.holdTime, sequence.outputs[i].holdTime) << "input " << i;
        }
    }
}

}  // namespace memorytest
