#pragma once

#include <cstddef>
#include <cstdint>

namespace Source {

// The current and the previous record of a source, with their presence flags: a record
// pushed becomes the current one, and the current one the previous.
template <typename Record>
class RecordHistory {
public:
    Record current{};
    Record previous{};
    bool hasCurrentRecord = false;
    bool hasPreviousRecord = false;

    // Returns whether a previous record is there now, so that the two make an output.
    bool push(const Record& record) {
        if (hasCurrentRecord) {
            previous = current;
            hasPreviousRecord = true;
        }
        current = record;
        hasCurrentRecord = true;
        return hasPreviousRecord;
    }
    void clear() {
        hasCurrentRecord = false;
        hasPreviousRecord = false;
    }
};

// The newest record that a tick's drain kept, until the tick takes it. Record offers
// bool read(const std::uint8_t*, std::size_t), false for a datagram it does not take.
template <typename Record>
class NewestOfTick {
public:
    bool offer(const std::uint8_t* data, std::size_t size) {
        if (!record.read(data, size))
            return false;
        present = true;
        return true;
    }
    // The record kept in this tick, or null; the next tick starts without one.
    const Record* take() {
        const bool kept = present;
        present = false;
        return kept ? &record : nullptr;
    }
    void clear() { present = false; }

private:
    Record record{};
    bool present = false;
};

}  // namespace Source
