#pragma once

namespace Source {

// The record history of a source that works on the newest record of each tick: records
// offered during a tick replace one another, and after it the newest one, if it is new
// data, becomes the current record and the current one the previous. So the history moves
// once per tick, and the previous record is one of an earlier tick.
template <typename Record>
class TickHistory {
public:
    // An accepted record of this tick; a later one replaces it.
    void offer(const Record& record) {
        newestRecord = record;
        haveNewest = true;
    }

    // At the end of a tick: takes the tick's newest record into the history when
    // isNew(newest, current) says so (current is null while there is none). True when a
    // current and a previous record are there to work from; the first record after a reset
    // only primes.
    template <typename IsNew>
    bool advance(IsNew&& isNew) {
        const bool arrived = haveNewest;
        haveNewest = false;
        if (!arrived || !isNew(newestRecord, haveCurrent ? &currentRecord : nullptr))
            return false;
        if (haveCurrent) {
            previousRecord = currentRecord;
            havePrevious = true;
        }
        currentRecord = newestRecord;
        haveCurrent = true;
        return havePrevious;
    }

    // Starts a new history.
    void reset() {
        haveNewest = false;
        haveCurrent = false;
        havePrevious = false;
    }

    const Record& current() const { return currentRecord; }
    const Record& previous() const { return previousRecord; }

private:
    Record newestRecord{};
    Record currentRecord{};
    Record previousRecord{};
    bool haveNewest = false;
    bool haveCurrent = false;
    bool havePrevious = false;
};

// The rule of the sources whose records carry a stamp of the game's: a record is new data
// when all its numbers are finite (Record::isFinite) and its stamp differs from the current
// record's.
template <typename Record>
bool isNewStampedRecord(const Record& newest, const Record* current) {
    return newest.isFinite() && (!current || newest.stamp != current->stamp);
}

}  // namespace Source
