#pragma once

#include "core/matrix/GPVector3.h"
#include "core/records/Publication.h"
#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source {

// A source whose simulator's plug-in publishes a Record in named shared memory: the reader's
// messages and liveness test, and a Decoder (reset on connect, then given each tick's record)
// that makes the output. A tick that finds no settled record, such as before the first
// publication, is no data. The reader closes its handles when the source is destroyed,
// connected or not, so a source that saw its plug-in go never keeps the plug-in's mutex
// from being made again.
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
            return false;
        }
        Record record;
        if (!reader.read(record)) {
            output.valid = false;
            return true;
        }
        decoder.produce(record, output);
        return true;
    }

protected:
    // lever: the occupant's place relative to the centre of rotation, for the decoder.
    PublishedRecordSource(SourceDeviceLogger* logger, const Plugin::Publication& publication,
                          const core::matrix::GPVector3& lever)
        : SourceDevice(logger), reader(publication), decoder(lever) {}

private:
    SharedMemoryReader<Record> reader;
    Decoder decoder;
};

}  // namespace Source
