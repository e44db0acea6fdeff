#include "core/hid/SystemHIDTransport.h"

#include <setupapi.h>

#include <vector>

#include "core/memory/KernelHandle.h"

namespace core::HID {

SystemHIDTransport& SystemHIDTransport::instance() {
    static SystemHIDTransport transport;
    return transport;
}

bool SystemHIDTransport::findDevice(std::uint16_t vendorId, std::uint16_t productId, std::wstring& path,
                                    HIDP_CAPS& caps, HANDLE& queryHandle) {
    GUID hidGuid;
    HidD_GetHidGuid(&hidGuid);
    HDEVINFO deviceSet = SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT);
    if (deviceSet == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool found = false;
    SP_DEVICE_INTERFACE_DATA interfaceData;
    interfaceData.cbSize = sizeof(interfaceData);
    std::vector<unsigned char> detailBuffer;
    for (DWORD index = 0; !found && SetupDiEnumDeviceInterfaces(deviceSet, nullptr, &hidGuid, index, &interfaceData);
         ++index) {
        DWORD required = 0;
        SetupDiGetDeviceInterfaceDetailW(deviceSet, &interfaceData, nullptr, 0, &required, nullptr);
        if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
            continue;
        }
        detailBuffer.assign(required, 0);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(detailBuffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!SetupDiGetDeviceInterfaceDetailW(deviceSet, &interfaceData, detail, required, nullptr, nullptr)) {
            continue;
        }
        core::memory::KernelHandle handle(
            CreateFileW(detail->DevicePath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!handle) {
            continue;
        }
        HIDD_ATTRIBUTES attributes;
        attributes.Size = sizeof(attributes);
        if (HidD_GetAttributes(handle.get(), &attributes) && attributes.VendorID == vendorId &&
            attributes.ProductID == productId) {
            PHIDP_PREPARSED_DATA preparsed = nullptr;
            if (HidD_GetPreparsedData(handle.get(), &preparsed)) {
                const NTSTATUS status = HidP_GetCaps(preparsed, &caps);
                HidD_FreePreparsedData(preparsed);
                if (status == HIDP_STATUS_SUCCESS) {
                    path = detail->DevicePath;
                    queryHandle = handle.release();
                    found = true;
                }
            }
        }
    }
    SetupDiDestroyDeviceInfoList(deviceSet);
    return found;
}

HANDLE SystemHIDTransport::openTransferHandle(const std::wstring& path, DWORD access) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED, nullptr);
}

BOOL SystemHIDTransport::readFile(HANDLE handle, void* buffer, DWORD length, OVERLAPPED* overlapped) {
    return ReadFile(handle, buffer, length, nullptr, overlapped);
}

BOOL SystemHIDTransport::writeFile(HANDLE handle, const void* buffer, DWORD length, OVERLAPPED* overlapped) {
    return WriteFile(handle, buffer, length, nullptr, overlapped);
}

void SystemHIDTransport::cancelIo(HANDLE handle) {
    CancelIo(handle);
}

void SystemHIDTransport::closeHandle(HANDLE handle) {
    core::memory::KernelHandle(handle).reset();
}

}  // namespace core::HID
