#include "core/win32/CGdiPlusBitmapResource.h"

#include <cstring>

namespace core::win32 {

CGdiPlusBitmapResource::CGdiPlusBitmapResource() : buffer(nullptr) {}

CGdiPlusBitmapResource::~CGdiPlusBitmapResource() {
    release();
}

void CGdiPlusBitmapResource::release() {
    deleteBitmap();
    if (buffer != nullptr) {
        ::GlobalUnlock(buffer);
        ::GlobalFree(buffer);
        buffer = nullptr;
    }
}

bool CGdiPlusBitmapResource::load(int resourceId) {
    release();
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"GIF");
    if (resource == nullptr) {
        return false;
    }
    DWORD size = ::SizeofResource(module, resource);
    if (size == 0) {
        return false;
    }
    HGLOBAL loaded = ::LoadResource(module, resource);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return false;
    }
    buffer = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (buffer == nullptr) {
        return false;
    }
    void* copy = ::GlobalLock(buffer);
    if (copy == nullptr) {
        ::GlobalFree(buffer);
        buffer = nullptr;
        return false;
    }
    std::memcpy(copy, data, size);
    IStream* stream = nullptr;
    if (::CreateStreamOnHGlobal(buffer, FALSE, &stream) != S_OK || stream == nullptr) {
        release();
        return false;
    }
    bitmap = Gdiplus::Bitmap::FromStream(stream);
    stream->Release();
    if (bitmap != nullptr && bitmap->GetLastStatus() == Gdiplus::Ok) {
        return true;
    }
    release();
    return false;
}

}  // namespace core::win32
