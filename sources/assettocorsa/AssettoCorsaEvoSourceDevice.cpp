#include "sources/assettocorsa/AssettoCorsaEvoSourceDevice.h"

namespace Source::AssettoCorsaEvo {

const AssettoCorsa::PageNames AssettoCorsaEvoSourceDevice::pageNames = {
    L"Local\\acevo_pmf_static", L"Local\\acevo_pmf_physics", L"Local\\acevo_pmf_graphics"};

AssettoCorsaEvoSourceDevice::AssettoCorsaEvoSourceDevice(SourceDeviceLogger* logger)
    : AssettoCorsaSourceDevice(logger, pageNames, SourceId::AssettoCorsaEvo) {}

}  // namespace Source::AssettoCorsaEvo
