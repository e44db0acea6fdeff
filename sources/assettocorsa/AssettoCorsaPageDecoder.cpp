#include "sources/assettocorsa/AssettoCorsaPageDecoder.h"

#include <cmath>

#include "core/matrix/Matrix4.h"
#include "sources/udp/ByteReader.h"
#include "sources/udp/HoldRequest.h"
#include "sources/udp/TickOutput.h"

namespace Source::AssettoCorsa {

using core::matrix::GPVector3;

namespace {

constexpr float perG = 0.101936795f;

// Offsets in the game's pages.
constexpr std::size_t statusOffset = 4;     // graphics: int32
constexpr std::size_t packetIdOffset = 0;   // physics: int32
constexpr std::size_t velocityOffset = 32;  // physics: 3 x float, m/s
constexpr std::size_t anglesOffset = 208;   // physics: 3 x float, radians

struct alignas(16) Motion {
    GPVector3 velocity;
    GPVector3 angles;  // a1, a2, a3 as the page holds them
};

Motion motionOf(const ZeroPaddedCopy<AssettoCorsaPageDecoder::physicsSize>& page) {
    ByteReader reader = page.reader();
    Motion motion;
    motion.velocity =
        GPVector3(reader.f32(velocityOffset), reader.f32(velocityOffset + 4), reader.f32(velocityOffset + 8));
    motion.angles = GPVector3(reader.f32(anglesOffset), reader.f32(anglesOffset + 4), reader.f32(anglesOffset + 8));
    return motion;
}

std::int32_t packetIdOf(const ZeroPaddedCopy<AssettoCorsaPageDecoder::physicsSize>& page) {
    return page.reader().i32(packetIdOffset);
}

}  // namespace

AssettoCorsaPageDecoder::AssettoCorsaPageDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {
    angleFilter.init(5, GPVector3(), 0.2f, 100.0f);
    velocityFilter.init(5, GPVector3(), 0.2f, 10.0f);
}

void AssettoCorsaPageDecoder::computeOutput(const std::uint8_t* graphics, std::size_t graphicsSize,
                                            const std::uint8_t* physics, std::size_t physicsViewSize,
                                            SourceOutput& output) {
    ByteReader graphicsReader(graphics, graphicsSize);
    if (graphicsReader.i32(statusOffset) != liveStatus) {
        reportNoNewData(output);
        return;
    }
    // The game writes without a lock: one copy, and every test below is made on it.
    incoming.assign(physics, physicsViewSize);
    if (haveCurrent && packetIdOf(incoming) == packetIdOf(current)) {
        reportNoNewData(output);  // no new physics step
        return;
    }
    // A step with a number that is not finite is no new data and leaves the history alone.
    const Motion motion = motionOf(incoming);
    if (!isFinite(motion.velocity) || !isFinite(motion.angles)) {
        reportNoNewData(output);
        return;
    }
    if (haveCurrent) {
        previous = current;
        havePrevious = true;
    }
    current = incoming;
    haveCurrent = true;
    if (!havePrevious) {
        reportNoNewData(output);  // the first step after a connect only primes
        return;
    }
    SourceOutput computed = output;
    compute(computed);
    commitIfFinite(output, computed);
}

void AssettoCorsaPageDecoder::compute(SourceOutput& output) {
    beginValidOutput(output);
    const Motion motion = motionOf(current);
    const GPVector3& a = motion.angles;

    core::matrix::Matrix4 rz, rx, ry;
    rz.setRotationZ(-a.x);
    rx.setRotationX(-a.y);
    ry.setRotationY(-a.z);
    const core::matrix::Matrix4 m = rz * rx * ry;

    velocityFilter.applyFilter(-1.0, motion.velocity);
    const GPVector3 acceleration = m.transformPoint(velocityFilter.getVelocity());
    output.trajectory = GPVector3(acceleration.x, -acceleration.y, -acceleration.z) * perG;

    const GPVector3& unwrapped = unwrapper.update(GPVector3(a.y, a.z, a.x));
    angleFilter.applyFilter(-1.0, unwrapped);
    const GPVector3 w = angleFilter.getAcceleration() + angleFilter.getVelocity() * 0.5f;
    output.handling = GPVector3(-w.x, w.y, w.z).cross(handlingLever) * perG;

    const GPVector3 g = m.transformPoint(GPVector3(0.0f, 0.0f, -1.0f));
    output.attitude = GPVector3(-g.x, g.y, g.z + 1.0f);

    output.fx.setZero();
}

void AssettoCorsaPageDecoder::reset() {
    haveCurrent = false;
    havePrevious = false;
}

}  // namespace Source::AssettoCorsa
