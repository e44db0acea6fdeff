#pragma once

#include "core/win32/CGdiPlusBitmap.h"

namespace core::win32 {

// A bitmap loaded from one of the executable's GIF resources (the splash picture). A copy of
// the resource's bytes stays in a movable memory block for the bitmap's whole life, since
// GDI+ reads its stream lazily.
class CGdiPlusBitmapResource : public CGdiPlusBitmap {
public:
    CGdiPlusBitmapResource();
    ~CGdiPlusBitmapResource() override;

    // Every failure returns false and leaves neither bitmap nor memory block.
    bool load(int resourceId);

private:
    void release();

    HGLOBAL buffer;
};

}  // namespace core::win32
