#pragma once

#include "sources/interface/SourceDevice.h"
#include "sources/pcars/PCarsTelemetryDecoder.h"
#include "sources/sharedmemory/GameMapping.h"

namespace Source::PCars {

// The source of Project CARS 1 to 3 (source id 14): the shared memory the games publish in
// layout version 5 or 9, under either of two names.
class PCarsSourceDevice : public SourceDevice {
public:
    static constexpr const wchar_t* mappingName = L"$pcars$";
    static constexpr const wchar_t* secondMappingName = L"$pcars2$";

    explicit PCarsSourceDevice(SourceDeviceLogger* logger);

    bool init(const Profile::SourceProfile_1& profile) override;
    // Opens the first mapping that exists; a layout other than versions 5 and 9, or a view
    // too small for its layout, is " Unsupported version." and false.
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    bool getOutput(SourceOutput& output) override;

private:
    void writeLine(const wchar_t* text);

    GameMapping mapping;
    PCarsTelemetryDecoder decoder;
    bool connected = false;
};

}  // namespace Source::PCars
