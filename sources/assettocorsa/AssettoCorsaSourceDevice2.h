#pragma once

#include "sources/assettocorsa/AssettoCorsaSourceDevice.h"

namespace Source::AssettoCorsa {

// Assetto Corsa (source id 10): the pages "Local\acpmf_static", "Local\acpmf_physics" and
// "Local\acpmf_graphics".
class AssettoCorsaSourceDevice2 : public AssettoCorsaSourceDevice {
public:
    static const PageNames pageNames;

    explicit AssettoCorsaSourceDevice2(SourceDeviceLogger* logger);
};

}  // namespace Source::AssettoCorsa
