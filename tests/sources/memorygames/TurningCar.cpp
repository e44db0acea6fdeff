#include "tests/sources/memorygames/TurningCar.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <initializer_list>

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

bool TurningCar::drive(double seconds, float rate, float roll) {
    const float dt = static_cast<float>(seconds);
    heading += rate * dt;
    const float rollRate = dt > 0.0f ? (roll - lean) / dt : 0.0f;
    lean = roll;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    const float cr = std::cos(roll);
    const float sr = std::sin(roll);
    // Forward (-s, c, 0); lateral (c, s, 0) and up (0, 0, 1) turned about it by the lean. The
    // turn pulls towards its centre.
    x += -s * speed * dt;
    y += c * speed * dt;
    const float pull = -speed * rate;
    // The whole state in one write, as the game moves its car from one frame to the next: the
    // source, which reads it block by block, never finds the position of one step with the
    // turn of another.
    using B = Source::RBR::RBRCarBlocks;
    constexpr std::uint32_t first = B::reservedOffset;
    std::uint8_t state[B::accelerationOffset + 3 * sizeof(float) - first] = {};
    const auto put = [&](std::uint32_t offset, std::initializer_list<float> values) {
        std::memcpy(state + (offset - first), values.begin(), values.size() * sizeof(float));
    };
    put(B::positionOffset, {x, y, 0});
    put(B::velocityOffset, {-s * speed, c * speed, 0});
    put(B::accelerationOffset, {c * pull, s * pull, 0});
    put(B::angularVelocityOffset, {-s * rollRate, c * rollRate, rate});
    put(B::orientationOffset, {c * cr, s * cr, -sr, -s, c, 0, c * sr, s * sr, cr});
    return game.write(car + first, state, sizeof state);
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
