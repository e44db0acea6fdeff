#include "tests/sources/memorygames/TurningCar.h"

#include <chrono>
#include <cmath>

#include "core/util/Clock.h"
#include "sources/rbr/RBRCarBlocks.h"
#include "sources/rbr/RBRSourceDevice.h"
#include "tests/support/FramePacer.h"

namespace testsupport {

std::uint32_t TurningCar::place(FakeMemoryGameProcess& game) {
    const std::uint32_t carObject = game.allocate(600);
    const bool placed = game.put(Source::RBR::RBRSourceDevice::versionAddress, std::uint8_t{232}) &&
                        game.put(Source::RBR::RBRSourceDevice::carPointerAddress(232), carObject);
    return placed ? carObject : 0;
}

bool TurningCar::drive(double seconds, float rate) {
    const float dt = static_cast<float>(seconds);
    heading += rate * dt;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    // Forward (-s, c, 0), lateral (c, s, 0); the turn pulls towards its centre.
    x += -s * speed * dt;
    y += c * speed * dt;
    using B = Source::RBR::RBRCarBlocks;
    const float pull = -speed * rate;
    return game.putFloats(car + B::positionOffset, {x, y, 0}) &&
           game.putFloats(car + B::velocityOffset, {-s * speed, c * speed, 0}) &&
           game.putFloats(car + B::accelerationOffset, {c * pull, s * pull, 0}) &&
           game.putFloats(car + B::angularVelocityOffset, {0, 0, rate}) &&
           game.putFloats(car + B::orientationOffset, {c, s, 0, -s, c, 0, 0, 0, 1});
}

bool turnFor(TurningCar& car, double seconds, float rate) {
    const double start = core::util::Clock::seconds();
    double last = start;
    FramePacer steps(std::chrono::milliseconds(10));
    while (last - start < seconds) {
        steps.wait();
        const double now = core::util::Clock::seconds();
        if (!car.drive(now - last, rate)) {
            return false;
        }
        last = now;
    }
    return true;
}

}  // namespace testsupport
