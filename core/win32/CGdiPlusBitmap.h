#pragma once

#include "core/win32/GdiPlus.h"

namespace core::win32 {

// Owns one GDI+ bitmap (null when none).
class CGdiPlusBitmap {
public:
    CGdiPlusBitmap();
    virtual ~CGdiPlusBitmap();
    CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;

    Gdiplus::Bitmap* getBitmap() const { return bitmap; }
    operator Gdiplus::Bitmap*() const { return bitmap; }

protected:
    void deleteBitmap();

    Gdiplus::Bitmap* bitmap;
};

}  // namespace core::win32
