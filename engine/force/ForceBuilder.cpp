#include "engine/force/ForceBuilder.h"

#include <algorithm>
#include <cmath>

namespace Source {

namespace {

using core::matrix::GPVector3;

// A power evaluated in double and rounded to float.
float power(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

float normalised(float value) {
    return value / std::max(1.0f, std::fabs(value));
}

float sanitised(float value) {
    if (!std::isfinite(value)) {
        return 0.0f;
    }
    return std::min(ForceBuilder::inputBound, std::max(-ForceBuilder::inputBound, value));
}

GPVector3 sanitised(const GPVector3& v) {
    return GPVector3(sanitised(v.x), sanitised(v.y), sanitised(v.z), sanitised(v.w));
}

const float unitMultipliers[3] = {1.0f, 1.0f, 1.0f};

}  // namespace

ForceBuilder::ForceBuilder(float aSampleRate, float aSpacing, float anAttack, float aRelease, float limit)
    : firstOutput(0.0f),
      secondOutput(0.0f),
      trajectoryEqualizer(aSampleRate, aSpacing, bandCount, GPVector3()),
      trajectoryAdjuster(aSampleRate, anAttack, aRelease, limit),
      handlingEqualizer(aSampleRate, aSpacing, bandCount, GPVector3()),
      handlingAdjuster(aSampleRate, anAttack, aRelease, limit),
      attitudeEqualizer(aSampleRate, aSpacing, bandCount, GPVector3()),
      attitudeAdjuster(aSampleRate, anAttack, aRelease, limit),
      effectsAdjuster(aSampleRate, anAttack, aRelease, limit),
      telemetryEffectsAdjuster(aSampleRate, anAttack, aRelease, limit),
      lateralSum(0.0f),
      longitudinalSum(0.0f),
      lateralEqualizer(aSampleRate, aSpacing, bandCount, 0.0f),
      longitudinalEqualizer(aSampleRate, aSpacing, bandCount, 0.0f),
      lateralAdjuster(aSampleRate, anAttack, aRelease, limit),
      longitudinalAdjuster(aSampleRate, anAttack, aRelease, limit),
      tensionASplitter(aSampleRate, aSpacing, bandCount, 0.0f),
      tensionBSplitter(aSampleRate, aSpacing, bandCount, 0.0f),
      seatLimiter1(100.0f, anAttack, aRelease, 1.0f),
      seatLimiter2(100.0f, anAttack, aRelease, 1.0f),
      seatLimiter3(100.0f, anAttack, aRelease, 1.0f),
      channelForces{0.0f, 0.0f} {
    const float flat[bandCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const core::filter::Equalizer tensionEqualizer(aSampleRate, aSpacing, bandCount, 0.0f);
    tensionEqualizer.fitGains(flat, tensionWeights);
    for (int i = 0; i < bandCount; ++i) {
        slackWeights[i] = power(static_cast<float>(i) / 6.0f, 1.5f);
    }
}

ForceBuilder::~ForceBuilder() = default;

void ForceBuilder::setSourceProfile(const Profile::SourceProfile_1& profile) {
    Profile::copySourceProfile(profile, sourceProfile);
    core::filter::VectorEqualizer* equalizers[3] = {&trajectoryEqualizer, &handlingEqualizer, &attitudeEqualizer};
    core::filter::VectorFullAdjuster* adjusters[3] = {&trajectoryAdjuster, &handlingAdjuster, &attitudeAdjuster};
    for (int g = 0; g < 3; ++g) {
        const Profile::ForceGroup& group = sourceProfile.groups[g];
        equalizers[g]->setTargets(&group.equalizer[0][0]);
        adjusters[g]->setParameters(group.mixfactor, group.multiplier_pos, group.multiplier_neg, group.boost);
    }
    effectsAdjuster.setParameters(sourceProfile.mixfactor_4, unitMultipliers, unitMultipliers, sourceProfile.boost_4);
    telemetryEffectsAdjuster.setParameters(sourceProfile.mixfactor_4_1, unitMultipliers, unitMultipliers,
                                           sourceProfile.boost_4_1);
}

void ForceBuilder::setMorvaProfile(const Morva::Profile::MorvaProfile_2& profile) {
    Morva::Profile::copyMorvaProfile(profile, seatProfile);
    const float shortGain = seatProfile.shortforce_gain;
    const float longGain = seatProfile.longforce_gain;
    const float overall = seatProfile.overall_gain;
    float targets[bandCount];
    for (int i = 0; i < bandCount; ++i) {
        targets[i] = (((shortGain - longGain) / 6.0f) * static_cast<float>(i) + longGain) * overall;
    }
    lateralEqualizer.fitGains(targets);
    longitudinalEqualizer.fitGains(targets);
    const float sensitivity = seatProfile.sensitivity_gain;
    lateralAdjuster.setParameters(1.0f, 1.0f, sensitivity);
    longitudinalAdjuster.setParameters(1.0f, 1.0f, sensitivity);
}

void ForceBuilder::reset() {
    trajectoryEqualizer.reset();
    handlingEqualizer.reset();
    attitudeEqualizer.reset();
    trajectoryAdjuster.reset();
    handlingAdjuster.reset();
    attitudeAdjuster.reset();
    effectsAdjuster.reset();
    telemetryEffectsAdjuster.reset();
    for (GPVector3& force : groupForces) {
        force.setZero();
    }
    lateralSum = 0.0f;
    longitudinalSum = 0.0f;
    lateralEqualizer.reset();
    longitudinalEqualizer.reset();
    lateralAdjuster.reset();
    longitudinalAdjuster.reset();
    tensionASplitter.reset();
    tensionBSplitter.reset();
    seatLimiter1.reset();
    seatLimiter2.reset();
    seatLimiter3.reset();
    channelForces[0] = 0.0f;
    channelForces[1] = 0.0f;
    firstOutput = 0.0f;
    secondOutput = 0.0f;
}

void ForceBuilder::build(const SourceOutput& record) {
    // One bad value would otherwise poison every filter state for the rest of the run.
    const GPVector3 trajectory = sanitised(record.trajectory);
    const GPVector3 handling = sanitised(record.handling);
    const GPVector3 attitude = sanitised(record.attitude);
    const GPVector3 fx = sanitised(record.fx);

    const GPVector3* inputs[3] = {&trajectory, &handling, &attitude};
    core::filter::VectorEqualizer* equalizers[3] = {&trajectoryEqualizer, &handlingEqualizer, &attitudeEqualizer};
    core::filter::VectorFullAdjuster* adjusters[3] = {&trajectoryAdjuster, &handlingAdjuster, &attitudeAdjuster};
    for (int g = 0; g < 3; ++g) {
        if (sourceProfile.groups[g].enabled) {
            equalizers[g]->process(*inputs[g]);
            adjusters[g]->process(equalizers[g]->output);
            groupForces[g] = adjusters[g]->output;
        }
    }
    if (sourceProfile.enabled_4) {
        GPVector3 effects;
        if (sourceProfile.enabled_4_1) {
            telemetryEffectsAdjuster.process(fx);
            effects = telemetryEffectsAdjuster.output;
        }
        effectsAdjuster.process(effects);
        groupForces[3] = effectsAdjuster.output;
    }

    const GPVector3& g1 = groupForces[0];
    const GPVector3& g2 = groupForces[1];
    const GPVector3& g3 = groupForces[2];
    const GPVector3& g4 = groupForces[3];
    const float z1 = sourceProfile.groups[0].z_mixfactor;
    const float z2 = sourceProfile.groups[1].z_mixfactor;
    const float z3 = sourceProfile.groups[2].z_mixfactor;
    const float z4 = sourceProfile.z_mixfactor_4;
    lateralSum = ((g2.x + g1.x) + g3.x) + g4.x;
    longitudinalSum = (((((((g1.y - g1.z * z1) + g2.y) - g2.z * z2) + g3.y) - g3.z * z3) + g4.y) - g4.z * z4);

    lateralEqualizer.process(lateralSum);
    longitudinalEqualizer.process(longitudinalSum);
    lateralAdjuster.process(lateralEqualizer.output);
    longitudinalAdjuster.process(longitudinalEqualizer.output);
    float a = lateralAdjuster.output;
    float b = longitudinalAdjuster.output;
    channelForces[0] = a;
    channelForces[1] = b;

    computeSeatForces(a, b);
    firstOutput = normalised(a);
    secondOutput = normalised(b);
}

void ForceBuilder::computeSeatForces(float& lateral, float& longitudinal) {
    seatLimiter1.process(GPVector3(lateral, longitudinal, 0.0f));
    const float u = normalised(seatLimiter1.output.x);
    const float v = normalised(seatLimiter1.output.y);

    // The lateral value is raised more the lower the longitudinal value.
    const float p = power(1.0f / (v + 2.0f), 0.333f);
    const float l = (p * 1.442f) * u;

    seatLimiter2.process(GPVector3(l, v, 0.0f));
    const float lat = normalised(seatLimiter2.output.x);
    const float lon = normalised(seatLimiter2.output.y);

    const float uA = lat * 0.5f + lon * 0.5f;
    const float uB = lon * 0.5f - lat * 0.5f;
    const float h = seatProfile.holdingforce_gain;
    const float c2 = 4.0f * power(h * 0.125f, 2.0f);
    const float qA = uA * uA + c2;
    const float qB = uB * uB + c2;
    const float tensionA = (power(qA, 0.5f) + uA) * 0.5f;
    const float tensionB = (power(qB, 0.5f) + uB) * 0.5f;
    const float slackA = 1.0f / std::max(0.6666667f, ((uA * power(qA, -0.5f) + 1.0f) * 0.5f + 1.0f) * 0.5f);
    const float slackB = 1.0f / std::max(0.6666667f, ((uB * power(qB, -0.5f) + 1.0f) * 0.5f + 1.0f) * 0.5f);

    tensionASplitter.filter(tensionA);
    tensionBSplitter.filter(tensionB);
    const float* bandsA = tensionASplitter.getBandOutputs();
    const float* bandsB = tensionBSplitter.getBandOutputs();
    float sumA = 0.0f;
    float sumB = 0.0f;
    for (int i = 0; i < bandCount; ++i) {
        sumA += (slackWeights[i] * (slackA - 1.0f) + 1.0f) * bandsA[i] * tensionWeights[i];
        sumB += (slackWeights[i] * (slackB - 1.0f) + 1.0f) * bandsB[i] * tensionWeights[i];
    }
    const float positiveA = std::max(0.0f, sumA);
    const float positiveB = std::max(0.0f, sumB);

    seatLimiter3.process(GPVector3(positiveA - positiveB, positiveA + positiveB, 0.0f));
    lateral = normalised(seatLimiter3.output.x);
    longitudinal = normalised(seatLimiter3.output.y);
}

}  // namespace Source
