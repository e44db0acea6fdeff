#pragma once

#include <type_traits>
#include <utility>

#include "core/matrix/GPVector3.h"
#include "core/records/Publication.h"
#include "sources/interface/HoldRequest.h"
#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source {

// A source whose simulator's plug-in publishes a Record in named shared memory: the reader's
// messages and liveness test, and a Decoder (reset on connect, then given each tick's record)
// that makes the output. A decoder whose produce also takes a second copy of the record,
// made right after the first, gets one (the rFactor family reads its tilt from it). A tick
// that finds no settled record, such as before the first publication, is no data. The
// reader closes its handles when the source is destroyed, connected or not, so a source
// that saw its plug-in go never keeps the plug-in's mutex from being made again.
template <typename Record, typename Decoder>
class PublishedRecordSource : public SourceDevice {
public:
    bool init(const Profile::SourceProfile_1&) override {
        SharedMemoryReaderBase::writeWaiting(logger);
        return true;
    }
    bool connect() override {
        decoder.reset();
        return reader.connect(logger);
    }
    void disconnect() override { reader.disconnect(); }
    bool isConnected() const override { return reader.isConnected(); }
    bool getOutput(SourceOutput& output) override {
        if (!reader.isAlive(logger)) {
            lost(reader.lastWaitResult());
            return false;
        }
        Record record;
        if (!reader.read(record)) {
            beginOutput(output);
            return true;
        }
        if constexpr (takesSecondCopy<Decoder>(0)) {
            Record now = record;
            reader.read(now);
            decoder.produce(record, now, output);
        } else {
            decoder.produce(record, output);
        }
        return true;
    }

protected:
    // lever: the occupant's place relative to the centre of rotation, for the decoder.
    PublishedRecordSource(SourceDeviceLogger* logger, const Plugin::Publication& publication,
                          const core::matrix::GPVector3& lever)
        : SourceDevice(logger), reader(publication), decoder(lever) {}

    // The publisher is gone; wait: what the liveness test's wait returned.
    virtual void lost(unsigned long wait) { (void)wait; }

private:
    template <typename D>
    static constexpr auto takesSecondCopy(int)
        -> decltype(std::declval<D&>().produce(std::declval<const Record&>(), std::declval<const Record&>(),
                                               std::declval<SourceOutput&>()),
                    true) {
        return true;
    }
    template <typename D>
    static constexpr bool takesSecondCopy(long) {
        return false;
    }

    SharedMemoryReader<Record> reader;
    Decoder decoder;
};

}  // namespace Source
