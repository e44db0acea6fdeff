#pragma once

#include <windows.h>

#include <atomic>

#include "core/win32/kit/CWnd.h"

namespace GUI {

// One force bar of the forces window, drawn over a placeholder control of the dialog: a
// grey-white-grey gradient with grid lines, a blue band from the centre to the value and a
// red centre line. The value may be set from any thread; drawing happens on the window's
// own thread.
class ForceViewerComponent : public Win32xx::CWnd {
public:
    enum Orientation { horizontal = 0, vertical = 1 };

    ForceViewerComponent();
    ~ForceViewerComponent() override;

    void setValue(float value);
    void setOrientation(int orientation);
    float getValue() const { return value.load(); }
    int getOrientation() const { return orientation.load(); }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC target);
    void makeImages(HDC target, const RECT& client);
    void drawBackground();
    void compose();
    void releaseImages();

    std::atomic<float> value;
    std::atomic<bool> upToDate;
    HDC composed;
    HBITMAP composedBitmap;
    HGDIOBJ composedOld;
    HDC background;
    HBITMAP backgroundBitmap;
    HGDIOBJ backgroundOld;
    RECT imageRect;
    std::atomic<int> orientation;
};

}  // namespace GUI
