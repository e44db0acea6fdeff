#include "core/win32/CGdiPlusBitmap.h"

namespace core::win32 {

CGdiPlusBitmap::CGdiPlusBitmap() : bitmap(nullptr) {}

CGdiPlusBitmap::~CGdiPlusBitmap() {
    deleteBitmap();
}

void CGdiPlusBitmap::deleteBitmap() {
    delete bitmap;
    bitmap = nullptr;
}

}  // namespace core::win32
