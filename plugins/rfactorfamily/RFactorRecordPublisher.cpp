#include "plugins/rfactorfamily/RFactorRecordPublisher.h"

namespace Plugin::RFactorFamily {

RFactorRecordPublisher::RFactorRecordPublisher(const Publication& publication) : publisher(publication) {}

RFactorRecordPublisher::StartResult RFactorRecordPublisher::start(const char* location) {
    TelemetryPublisherBase::openLog();
    if (!publisher.createMapping(location)) {
        publisher.stop();
        return StartResult::SetUpFailed;
    }
    writer.reset();
    publish();
    if (!publisher.createMutex(location)) {
        publisher.stop();
        return publisher.descriptorFailed() ? StartResult::SetUpFailed : StartResult::MutexFailed;
    }
    return StartResult::Started;
}

void RFactorRecordPublisher::stop() {
    publisher.stop();
}

void RFactorRecordPublisher::reset() {
    if (!publisher.isActive()) {
        return;
    }
    writer.reset();
    publish();
}

void RFactorRecordPublisher::update(const HostTelemetryLayout& layout, const unsigned char* block) {
    if (!publisher.isActive()) {
        return;
    }
    writer.update(layout, block);
    publish();
}

void RFactorRecordPublisher::update(const HostTelemetryLayout& layout, const unsigned char* block, float dt) {
    if (!publisher.isActive()) {
        return;
    }
    writer.update(layout, block, dt);
    publish();
}

void RFactorRecordPublisher::publish() {
    publisher.publish(writer.record());
}

}  // namespace Plugin::RFactorFamily
