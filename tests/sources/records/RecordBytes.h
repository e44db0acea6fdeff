#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace recordtest {

// A shared-memory record written byte by byte at its published offsets, then copied into
// the record type as a source copies it from the view.
template <typename Record>
class RecordBytes {
public:
    RecordBytes& f(std::size_t offset, float value) { return put(offset, &value, sizeof value); }
    RecordBytes& vector(std::size_t offset, float x, float y, float z) {
        return f(offset, x).f(offset + 4, y).f(offset + 8, z);
    }
    RecordBytes& i32(std::size_t offset, std::int32_t value) { return put(offset, &value, sizeof value); }
    RecordBytes& text(std::size_t offset, const std::string& value) { return put(offset, value.data(), value.size()); }

    Record record() const {
        Record r;
        std::memcpy(&r, bytes, sizeof r);
        return r;
    }

    unsigned char bytes[sizeof(Record)] = {};

private:
    RecordBytes& put(std::size_t offset, const void* value, std::size_t size) {
        if (offset + size <= sizeof bytes) {
            std::memcpy(bytes + offset, value, size);
        }
        return *this;
    }
};

}  // namespace recordtest
