#include "sources/dcs/DCSDatagram.h"

#include <string>
#include <vector>

#include "core/util/StringConversion.h"
#include "sources/udp/TextDatagram.h"

namespace Source::DCS {

namespace {

constexpr std::size_t numberCount = 20;

}  // namespace

bool parseDCSDatagram(const std::uint8_t* data, std::size_t size, DCSRecord& record) {
    std::vector<std::string> tokens;
    core::util::splitStringUsingSpacesAndSemiColumns(datagramText(data, size), tokens);
    if (tokens.size() != numberCount)
        return false;
    float number[numberCount];
    for (std::size_t i = 0; i < numberCount; ++i) {
        const char* end = nullptr;
        double value = 0.0;
        if (readNumber(tokens[i].c_str(), end, value) != NumberRead::Number)
            return false;
        number[i] = static_cast<float>(value);
    }
    DCSRecord parsed;
    parsed.type = DCSRecord::classifyType(number[0]);
    for (std::size_t i = 1; i < 18; ++i)
        parsed.value[i] = number[i];
    parsed.engineFraction = (number[18] + number[19]) / 2.0f;
    record = parsed;
    return true;
}

}  // namespace Source::DCS
