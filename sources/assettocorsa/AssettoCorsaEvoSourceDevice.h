#pragma once

#include "sources/assettocorsa/AssettoCorsaSourceDevice.h"

namespace Source::AssettoCorsaEvo {

// Assetto Corsa EVO (source id 34): the pages "Local\acevo_pmf_static",
// "Local\acevo_pmf_physics" and "Local\acevo_pmf_graphics", read as Assetto Corsa's.
class AssettoCorsaEvoSourceDevice : public AssettoCorsa::AssettoCorsaSourceDevice {
public:
    static const AssettoCorsa::PageNames pageNames;

    explicit AssettoCorsaEvoSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::AssettoCorsaEvo
