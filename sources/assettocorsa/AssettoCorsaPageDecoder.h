#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/AngleUnwrapper.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"
#include "sources/udp/ZeroPaddedCopy.h"

namespace Source::AssettoCorsa {

// Decodes the pages that the Assetto Corsa games publish: the car's acceleration and its
// rotational acceleration by two least-squares differentiators of the physics page's
// velocity and angles, and the tilt of gravity from the angles. A new physics step is a
// new packet id; the page is copied whole, once per step. A function of the pages' bytes
// and the history; time comes from the performance counter.
class alignas(16) AssettoCorsaPageDecoder : public core::matrix::AlignedObject {
public:
    // The part of the physics page that is copied.
    static constexpr std::size_t physicsSize = 568;
    // The graphics status of live driving; every other status gives no data.
    static constexpr std::int32_t liveStatus = 2;

    // handlingLever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit AssettoCorsaPageDecoder(const core::matrix::GPVector3& handlingLever);

    // One tick, from the graphics and physics pages as the game's views show them.
    void computeOutput(const std::uint8_t* graphics, std::size_t graphicsSize, const std::uint8_t* physics,
                       std::size_t physicsViewSize, SourceOutput& output);
    // Forgets the copies; the differentiators and the unwrapper keep their state.
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    using Page = ZeroPaddedCopy<physicsSize>;

    void compute(SourceOutput& output);

    core::matrix::GPVector3 handlingLever;
    core::matrix::AngleUnwrapper unwrapper;
    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> angleFilter;
    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> velocityFilter;
    RecordHistory<Page> pages;
};

}  // namespace Source::AssettoCorsa
