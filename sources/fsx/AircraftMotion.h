#pragma once

#include <cstdint>
#include <memory>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/records/FS2020BridgeCommand.h"
#include "engine/effects/FXAircraft.h"
#include "sources/fsx/RotationDifferentiator.h"
#include "sources/interface/SourceOutput.h"

namespace Source::FSX {

// The physics of the SimConnect sources, from the user aircraft's data definition to one
// output: acceleration at the pilot with the tilt of gravity folded in, the rotation felt at
// the pilot, and the aircraft effects. Flight Simulator X and 2020 differ in the settings
// and the differentiator they pass.
class AircraftMotion : public core::matrix::AlignedObject {
public:
    struct Settings {
        // Adds the rotational term ω × v to the acceleration.
        bool rotationInAcceleration;
        // The sign given to the x component of handling.
        float handlingXSign;
        // The qualified function name of the warnings.
        const char* logLocation;
    };

    // feet per second squared to G; rad/s² times metres to G.
    static constexpr float feetToG = 0.031078292f;
    static constexpr float metresToG = metresPerSecondSquaredToG;
    // Below this world speed (feet per second) no rotation is felt.
    static constexpr double rotationSpeed = 10.0;

    // lever: the pilot's place relative to the centre of rotation, in the simulator's body
    // axes (x right, y up, z forward), metres.
    AircraftMotion(const Settings& settings, const core::matrix::GPVector3& lever,
                   std::unique_ptr<RotationDifferentiator> differentiator);
    virtual ~AircraftMotion();
    AircraftMotion(const AircraftMotion&) = delete;
    AircraftMotion& operator=(const AircraftMotion&) = delete;

    // The simulator is paused or not flying: output invalid, and it becomes the output that
    // ticks without new data repeat.
    void pause(SourceOutput& output);
    // One tick from the latest data: computed from data when newData is set, else the last
    // computed output repeated with freshly advanced effects. Either way the data count as
    // used afterwards. Data with a value that is not finite is not taken: the tick and the
    // ticks that would repeat it are invalid, logged once for a run of such data. A step that
    // overflows from finite data makes the tick invalid, with its warning.
    void produce(const FS2020Telemetry& data, bool newData, SourceOutput& output);

    // 0 in the air; on the ground by "SURFACE TYPE": 1 for hard surfaces, 3 for water, 2 for
    // the rest.
    static std::int32_t surfaceClass(const FS2020Telemetry& data);

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    void updateEffects(const FS2020Telemetry& data);

    Settings settings;
    core::matrix::GPVector3 handlingLever;
    std::unique_ptr<RotationDifferentiator> differentiator;
    Source::FX::FXAircraft effects;
    SourceOutput lastOutput;
    // Set by data that was not finite, until good data arrives.
    bool recordCorrupt = false;
};

}  // namespace Source::FSX
