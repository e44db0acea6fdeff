#include "engine/effects/FXDataReader.h"

#include <algorithm>
#include <cstdlib>

namespace Source::FX {

namespace {

float standardDraw() {
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

FXDataReader::RandomFunction randomFunction = &standardDraw;

}  // namespace

void FXDataReader::setRandomFunction(RandomFunction function) {
    randomFunction = function != nullptr ? function : &standardDraw;
}

FXDataReader::FXDataReader()
    : data(nullptr), count(0), position(0), segmentEnd(0), jumpTarget(0), crossfade(0), segment(0) {}

FXDataReader::~FXDataReader() = default;

// trunc((count - crossfade - segment) * r) + crossfade - 1, kept at crossfade or above so
// that the crossfade never reads before the table, and low enough that the segment ends
// inside it.
std::uint32_t FXDataReader::draw() const {
    const float r = randomFunction();
    const std::int64_t range = static_cast<std::int64_t>(count) - crossfade - segment;
    std::int64_t target = static_cast<std::int64_t>(static_cast<float>(range) * r) + crossfade - 1;
    const std::int64_t highest = static_cast<std::int64_t>(count) - 1 - segment;
    target = std::min(target, highest);
    target = std::max(target, static_cast<std::int64_t>(crossfade));
    return static_cast<std::uint32_t>(target);
}

core::matrix::GPVector3 FXDataReader::at(std::uint32_t index) const {
    // Only a table shorter than its segment and crossfade can ask beyond its end.
    const FXSample& s = data[std::min(index, count - 1)];
    return core::matrix::GPVector3(s.x, s.y, s.z);
}

void FXDataReader::setData(const FXSample* table, std::uint32_t tableCount, std::uint32_t segmentGiven,
                           std::uint32_t crossfadeGiven) {
    if (table == nullptr || tableCount == 0) {
        return;
    }
    data = table;
    count = tableCount;
    crossfade = std::min(segmentGiven, crossfadeGiven);
    segment = std::max<std::uint32_t>(1, std::min(segmentGiven, count > crossfade ? count - crossfade : 0));
    position = draw();
    segmentEnd = position + segment;
    jumpTarget = draw();
}

bool FXDataReader::next() {
    if (data == nullptr) {
        return false;
    }
    const std::uint32_t p = position;
    const std::uint32_t e = segmentEnd;
    if (p + crossfade < e) {
        sample = at(p);
        position = p + 1;
        return true;
    }
    if (crossfade == 0) {
        // No crossfade: a plain jump.
        sample = at(jumpTarget);
    } else {
        const std::uint32_t left = e - p;
        const float x = 1.0f - static_cast<float>(left) / static_cast<float>(crossfade);
        sample = at(jumpTarget - left) * x + at(p) * (1.0f - x);
    }
    if (p < e) {
        position = p + 1;
    } else {
        position = jumpTarget + 1;
        segmentEnd = jumpTarget + segment;
        jumpTarget = draw();
    }
    return true;
}

}  // namespace Source::FX
