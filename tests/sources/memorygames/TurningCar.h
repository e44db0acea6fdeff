#pragma once

#include <cstdint>

#include "tests/helpers/explorer64/FakeMemoryGameProcess.h"

namespace testsupport {

// A Richard Burns Rally car driving at 20 m/s on a flat stage, turning and leaning, written
// into the fake game as the game would keep it: the orientation's rows are the car's lateral,
// forward and up axes in the stage's axes (z up), the angular velocity is in the stage's axes.
class TurningCar {
public:
    TurningCar(FakeMemoryGameProcess& game, std::uint32_t car) : game(game), car(car) {}

    // Places a car object in a fresh game, as version 232 of the game does, standing still.
    static std::uint32_t place(FakeMemoryGameProcess& game);

    // Drives on for the time that has passed since the last call, at the given turn rate
    // (rad/s, positive to the left), ending the step leaning by roll (rad, positive with the
    // right side down).
    bool drive(double seconds, float rate, float roll = 0.0f);

private:
    static constexpr float speed = 20.0f;
    FakeMemoryGameProcess& game;
    std::uint32_t car;
    float heading = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float lean = 0.0f;
};

// Keeps the car turning for the given time, in steps of about 10 ms of the program's clock.
bool turnFor(TurningCar& car, double seconds, float rate);

}  // namespace testsupport
