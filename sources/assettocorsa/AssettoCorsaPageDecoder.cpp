#include "sources/assettocorsa/AssettoCorsaPageDecoder.h"

#include "core/matrix/Finite.h"
#include "sources/gamememory/VehicleMaths.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/ByteReader.h"
#include "sources/interface/HoldRequest.h"

namespace Source::AssettoCorsa {

using core::matrix::GPVector3;
using GameMemory::perG;

namespace {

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
    motion.velocity = readVector3(reader, velocityOffset);
    motion.angles = readVector3(reader, anglesOffset);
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
    beginOutput(output);
    ByteReader graphicsReader(graphics, graphicsSize);
    if (graphicsReader.i32(statusOffset) != liveStatus)
        return;
    // The game writes without a lock: one copy, and every test below is made on it.
    Page page;
    page.assign(physics, physicsViewSize);
    // An unchanged packet id is no new physics step; a step with a number that is not finite
    // is no new data. Neither is taken into the history; the first step after a connect only
    // primes it.
    if (pages.hasCurrentRecord && packetIdOf(page) == packetIdOf(pages.current))
        return;
    const Motion motion = motionOf(page);
    if (!isFinite(motion.velocity) || !isFinite(motion.angles) || !pages.push(page))
        return;
    SourceOutput next;
    compute(next);
    // Finite telemetry can still overflow on the way: such a tick has no new data.
    if (GameMemory::isFinite(next))
        output = next;
}

void AssettoCorsaPageDecoder::compute(SourceOutput& output) {
    beginValidOutput(output);
    const Motion motion = motionOf(pages.current);
    const GPVector3& a = motion.angles;
    const core::matrix::Matrix4 m = GameMemory::rotationZXY(-a.x, -a.y, -a.z);

    velocityFilter.applyFilter(-1.0, motion.velocity);
    const GPVector3 acceleration = m.transformPoint(velocityFilter.getVelocity());
    output.trajectory = GPVector3(acceleration.x, -acceleration.y, -acceleration.z) * perG;

    const GPVector3& unwrapped = unwrapper.update(GPVector3(a.y, a.z, a.x));
    angleFilter.applyFilter(-1.0, unwrapped);
    const GPVector3 w = angleFilter.getAcceleration() + angleFilter.getVelocity() * 0.5f;
    output.handling = GPVector3(-w.x, w.y, w.z).cross(handlingLever) * perG;

    const GPVector3 g = GameMemory::gravity(m);
    output.attitude = GPVector3(-g.x, g.y, g.z + 1.0f);

    output.fx.setZero();
}

void AssettoCorsaPageDecoder::reset() {
    pages.clear();
}

}  // namespace Source::AssettoCorsa
