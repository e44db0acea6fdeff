#include "sources/assettocorsa/AssettoCorsaSourceDevice2.h"

namespace Source::AssettoCorsa {

const PageNames AssettoCorsaSourceDevice2::pageNames = {L"Local\\acpmf_static", L"Local\\acpmf_physics",
                                                        L"Local\\acpmf_graphics"};

AssettoCorsaSourceDevice2::AssettoCorsaSourceDevice2(SourceDeviceLogger* logger)
    : AssettoCorsaSourceDevice(logger, pageNames, SourceId::AssettoCorsa) {}

}  // namespace Source::AssettoCorsa
