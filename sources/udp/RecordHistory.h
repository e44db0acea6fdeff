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

// The newest datagram of each tick and the history it moves, for datagrams that carry a
// time stamp: a datagram whose stamp equals the current one's repeats it and is not taken.
// Record offers read() as for NewestOfTick and a stamp member.
template <typename Record>
class StampedTickHistory {
public:
    bool offer(const std::uint8_t* data, std::size_t size) { return newest.offer(data, size); }
    // Moves the history by this tick's newest datagram; true when the tick brought a new
    // stamp and a previous datagram is there to pair with (the first after a connect only
    // primes).
    bool advance() {
        const Record* fresh = newest.take();
        if (!fresh || (history.hasCurrentRecord && fresh->stamp == history.current.stamp))
            return false;
        return history.push(*fresh);
    }
    const Record& current() const { return history.current; }
    const Record& previous() const { return history.previous; }
    void clear() {
        newest.clear();
        history.clear();
    }

private:
    NewestOfTick<Record> newest;
    RecordHistory<Record> history;
};

}  // namespace Source
