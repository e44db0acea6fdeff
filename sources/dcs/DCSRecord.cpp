#include "sources/dcs/DCSRecord.h"

namespace Source::DCS {

std::int32_t DCSRecord::classifyType(float d0) {
    if (d0 > -2.0f && d0 <= -1.0f)
        return genericType;
    if (d0 > -1.0f && d0 < static_cast<float>(tableTypeCount))
        return static_cast<std::int32_t>(d0);
    return otherType;
}

}  // namespace Source::DCS
