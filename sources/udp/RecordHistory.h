#pragma once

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

}  // namespace Source
