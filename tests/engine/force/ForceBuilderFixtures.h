#pragma once

#include "engine/force/ForceBuilder.h"

namespace testsupport {

// The dispatcher's builder settings.
inline Source::ForceBuilder* newForceBuilder(const Source::Profile::SourceProfile_1& source,
                                             const Morva::Profile::MorvaProfile_2& seat) {
    auto* builder = new Source::ForceBuilder(100.0f, 1.0f, 0.01f, 0.2f, 1.0f);
    builder->setSourceProfile(source);
    builder->setMorvaProfile(seat);
    return builder;
}

inline Source::Profile::SourceProfile_1 defaultSourceProfile() {
    Source::Profile::SourceProfile_1 profile;
    profile.setDefault();
    return profile;
}

// Every group on, telemetry effects included (source 1 supplies an effects vector).
inline Source::Profile::SourceProfile_1 allGroupsProfile() {
    Source::Profile::SourceProfile_1 profile = defaultSourceProfile();
    for (auto& group : profile.groups) {
        group.enabled = true;
    }
    profile.simid = 1;
    profile.enabled_4 = true;
    profile.enabled_4_1 = true;
    return profile;
}

}  // namespace testsupport
