#pragma once

#include "core/filter/Equalizer.h"
#include "core/filter/FrequenciesSplitter.h"
#include "core/filter/FullAdjuster.h"
#include "core/filter/VectorAmplitudeLimiter.h"
#include "core/filter/VectorEqualizer.h"
#include "core/filter/VectorFullAdjuster.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "sources/interface/SourceOutput.h"

namespace Source {

// Turns one source record per tick into the two seat values. The source profile shapes
// the four motion groups (equalizer, direction multipliers, mix factor, limiter and
// sensitivity curve); the groups are mixed into a lateral and a longitudinal channel;
// the seat profile sets the channels' band balance and sensitivity and the holding
// force of the final seat stage. build allocates nothing.
class ForceBuilder : public core::matrix::AlignedObject {
public:
    static constexpr int bandCount = 7;
    // Record components beyond this size (in G) are taken at this size: no vehicle
    // gets near it, and it keeps every filter state finite.
    static constexpr float inputBound = 1000.0f;

    ForceBuilder(float sampleRate, float spacing, float attack, float release, float limit);
    virtual ~ForceBuilder();
    ForceBuilder(const ForceBuilder&) = delete;
    ForceBuilder& operator=(const ForceBuilder&) = delete;

    void setSourceProfile(const Profile::SourceProfile_1& profile);
    void setMorvaProfile(const Morva::Profile::MorvaProfile_2& profile);
    // Every filter state back to its start; fitted weights and profiles stay.
    void reset();
    // One tick with the last valid record. Non-finite components count as 0.
    void build(const SourceOutput& record);
    // In: the two channel forces; out: the two seat values.
    void computeSeatForces(float& lateral, float& longitudinal);

    float getFirstOutput() const { return firstOutput; }
    float getSecondOutput() const { return secondOutput; }
    // The group adjusters' outputs of the last build (zero for a disabled group).
    const core::matrix::GPVector3& getTrajectoryForce() const { return groupForces[0]; }
    const core::matrix::GPVector3& getHandlingForce() const { return groupForces[1]; }
    const core::matrix::GPVector3& getAttitudeForce() const { return groupForces[2]; }
    const core::matrix::GPVector3& getEffectsForce() const { return groupForces[3]; }
    // The two channel forces of the last build, lateral first.
    const float* getChannelForces() const { return channelForces; }

private:
    float firstOutput;
    float secondOutput;
    Profile::SourceProfile_1 sourceProfile;
    core::filter::VectorEqualizer trajectoryEqualizer;
    core::filter::VectorFullAdjuster trajectoryAdjuster;
    core::filter::VectorEqualizer handlingEqualizer;
    core::filter::VectorFullAdjuster handlingAdjuster;
    core::filter::VectorEqualizer attitudeEqualizer;
    core::filter::VectorFullAdjuster attitudeAdjuster;
    core::filter::VectorFullAdjuster effectsAdjuster;
    core::filter::VectorFullAdjuster telemetryEffectsAdjuster;
    core::matrix::GPVector3 groupForces[4];
    Morva::Profile::MorvaProfile_2 seatProfile;
    float lateralSum;
    float longitudinalSum;
    core::filter::Equalizer lateralEqualizer;
    core::filter::Equalizer longitudinalEqualizer;
    core::filter::FullAdjuster lateralAdjuster;
    core::filter::FullAdjuster longitudinalAdjuster;
    // The band splitters of the two tensions, weighted by tensionWeights: the weights of
    // an equalizer fitted to flat targets of 1 (the same for both tensions).
    core::filter::FrequenciesSplitter<float> tensionASplitter;
    core::filter::FrequenciesSplitter<float> tensionBSplitter;
    float tensionWeights[bandCount];
    core::filter::VectorAmplitudeLimiter seatLimiter1;
    core::filter::VectorAmplitudeLimiter seatLimiter2;
    core::filter::VectorAmplitudeLimiter seatLimiter3;
    float channelForces[2];
    // Precomputed (i / 6)^1.5 of the slack weighting, band 0 lowest.
    float slackWeights[bandCount];
};

}  // namespace Source
