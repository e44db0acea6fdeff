#pragma once

namespace Source::ScaniaTruck {

// The size of gravity in the game's acceleration (m/s²), learnt while a truck drives with
// its acceleration along its own vertical axis. One estimate serves the whole program and
// keeps its value from run to run.
class ScaniaGravity {
public:
    static constexpr float initial = 9.81f;

    static float value();
    // Moves the estimate a step toward magnitude; a magnitude that is not a finite number
    // leaves it as it is.
    static void learn(float magnitude);
    // Back to the value at program start.
    static void reset();
};

}  // namespace Source::ScaniaTruck
