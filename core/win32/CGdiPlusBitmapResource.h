#pragma once

#include "core/win32/CGdiPlusBitmap.h"

namespace core::win32 {

// A bitmap loaded from the executable's GIF resource 1001 (the splash picture). A copy of
// the resource's bytes stays in a movable memory block for the bitmap's whole life, since
// GDI+ reads its stream lazily.
class CGdiPlusBitmapResource : public CGdiPlusBitmap {
public:
    static const int splashResourceId = 1001;

    CGdiPlusBitmapResource();
    ~CGdiPlusBitmapResource() override;

    // Every failure returns false and leaves neither bitmap nor memory block.
    bool load();

private:
    void release();

    HGLOBAL buffer;
};

}  // namespace core::win32
