#pragma once

#include <cstdint>
#include <string>

namespace core::util {

// The frame of a profile file: the root element's type text and version.
struct XMLFileInfo {
    std::string type;
    std::int32_t version = 0;
};

}  // namespace core::util
