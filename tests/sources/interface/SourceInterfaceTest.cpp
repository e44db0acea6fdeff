#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "core/util/SharedPointer.h"
#include "sources/interface/SourceDevice.h"

using core::matrix::GPVector3;

namespace {

class Sink : public Source::SourceDeviceLogger {
public:
    void endSourceLogLine() override {
        lines += stream.str() + L"\n";
        stream.str(L"");
    }
    void clearSourceLog() override { lines.clear(); }
    std::wostream& getSourceLogStream() override { return stream; }
    void displayForces(const GPVector3&, const GPVector3&, const GPVector3&, const GPVector3&,
                       const float* channels) override {
        lastChannel = channels[1];
    }
    std::wostringstream stream;
    std::wstring lines;
    float lastChannel = 0.0f;
};

class ConstantSource : public Source::SourceDevice {
public:
    ConstantSource(Source::SourceDeviceLogger* sink, bool* destroyed) : SourceDevice(sink), destroyed(destroyed) {}
    ~ConstantSource() override { *destroyed = true; }
    bool init(const Source::Profile::SourceProfile_1&) override { return true; }
    bool connect() override {
        logger->getSourceLogStream() << L"Test" << L" Connected.";
        logger->endSourceLogLine();
        return true;
    }
    void disconnect() override {}
    bool isConnected() const override { return true; }
    bool getOutput(Source::SourceOutput& output) override {
        output.trajectory = GPVector3(0.5f, 0.0f, 0.0f);
        output.valid = true;
        output.hold = false;
        return true;
    }
    char tag = 0;
    GPVector3 state;
    bool* destroyed;
};

}  // namespace

TEST(SourceOutput, StartsZeroedAndCopiesWhole) {
    Source::SourceOutput out;
    for (const GPVector3* v : {&out.trajectory, &out.handling, &out.attitude, &out.fx}) {
        EXPECT_EQ(v->x, 0.0f);
        EXPECT_EQ(v->y, 0.0f);
        EXPECT_EQ(v->z, 0.0f);
        EXPECT_EQ(v->w, 0.0f);
    }
    EXPECT_FALSE(out.valid);
    EXPECT_FALSE(out.hold);
    EXPECT_EQ(out.holdTime, 0.0f);

    out.fx = GPVector3(1.0f, 2.0f, 3.0f);
    out.valid = true;
    out.hold = true;
    out.holdTime = 0.5f;
    const Source::SourceOutput copy = out;
    EXPECT_EQ(copy.fx.z, 3.0f);
    EXPECT_TRUE(copy.valid);
    EXPECT_TRUE(copy.hold);
    EXPECT_EQ(copy.holdTime, 0.5f);
}

TEST(SourceDevice, OwnedThroughSharedPointerAlignedAndWritesToItsSink) {
    Sink sink;
    bool destroyed = false;
    {
        core::util::SharedPointer<Source::SourceDevice> source(new ConstantSource(&sink, &destroyed));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&static_cast<ConstantSource*>(source.get())->state) % 16, 0u);
        EXPECT_EQ(source->getLogger(), &sink);
        EXPECT_TRUE(source->connect());
        Source::SourceOutput out;
        EXPECT_TRUE(source->getOutput(out));
        EXPECT_TRUE(out.valid);
        EXPECT_EQ(out.trajectory.x, 0.5f);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(sink.lines, L"Test Connected.\n");
}
