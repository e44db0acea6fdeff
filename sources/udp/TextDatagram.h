#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/matrix/Finite.h"

namespace Source {

// The text of a received datagram: its bytes up to the first zero byte, or all of them. A
// full datagram carries no terminator, so the text is a copy bounded by the length.
inline std::string datagramText(const std::uint8_t* data, std::size_t size) {
    if (!data)
        return std::string();
    const void* zero = std::memchr(data, 0, size);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data) : size;
    return std::string(reinterpret_cast<const char*>(data), length);
}

enum class NumberRead {
    None,        // the text does not start with a number (after white space)
    Number,      // value holds it
    OutOfRange,  // a number, but not finite or beyond the float range ("nan", "inf", "1e999")
};

// Reads the decimal number at the start of a zero-terminated text, as the C library
// converts it; end receives the first character after it.
inline NumberRead readNumber(const char* text, const char*& end, double& value) {
    char* stop = nullptr;
    const double read = std::strtod(text, &stop);
    end = stop;
    if (stop == text)
        return NumberRead::None;
    if (!core::matrix::fitsInFloat(read))
        return NumberRead::OutOfRange;
    value = read;
    return NumberRead::Number;
}

}  // namespace Source
