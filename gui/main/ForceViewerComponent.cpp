#include "gui/main/ForceViewerComponent.h"

#include "gui/main/ForceBarGeometry.h"

namespace GUI {

namespace {
const COLORREF gridGrey = RGB(180, 180, 180);
const COLORREF white = RGB(255, 255, 255);
const COLORREF bandBlue = RGB(100, 100, 220);
const COLORREF centreRed = RGB(255, 0, 0);

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) {
        return;
    }
    const RECT rect{left, top, right, bottom};
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

COLORREF blend(int step, int steps) {
    // From the grey at step 0 to white at step `steps`.
    const int level = 180 + (255 - 180) * step / (steps > 0 ? steps : 1);
    return RGB(level, level, level);
}
}  // namespace

ForceViewerComponent::ForceViewerComponent()
    : value(0.0f),
      upToDate(false),
      composed(nullptr),
      composedBitmap(nullptr),
      composedOld(nullptr),
      background(nullptr),
      backgroundBitmap(nullptr),
      backgroundOld(nullptr),
      imageRect{0, 0, 0, 0},
      orientation(horizontal) {}

ForceViewerComponent::~ForceViewerComponent() {
    releaseImages();
}

void ForceViewerComponent::setValue(float newValue) {
    value = newValue;
    if (upToDate.exchange(false)) {
        InvalidateRect(GetHwnd(), nullptr, FALSE);
    }
}

void ForceViewerComponent::setOrientation(int newOrientation) {
    orientation = newOrientation;
    imageRect = RECT{0, 0, 0, 0};  // the background follows the orientation
    if (upToDate.exchange(false)) {
        PostMessageW(GetHwnd(), WM_PAINT, 0, 0);
    }
}

void ForceViewerComponent::releaseImages() {
    if (composed != nullptr) {
        SelectObject(composed, composedOld);
        DeleteObject(composedBitmap);
        DeleteDC(composed);
        composed = nullptr;
    }
    if (background != nullptr) {
        SelectObject(background, backgroundOld);
        DeleteObject(backgroundBitmap);
        DeleteDC(background);
        background = nullptr;
    }
}

void ForceViewerComponent::makeImages(HDC target, const RECT& client) {
    releaseImages();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    composed = CreateCompatibleDC(target);
    composedBitmap = CreateCompatibleBitmap(target, width, height);
    composedOld = SelectObject(composed, composedBitmap);
    background = CreateCompatibleDC(target);
    backgroundBitmap = CreateCompatibleBitmap(target, width, height);
    backgroundOld = SelectObject(background, backgroundBitmap);
    imageRect = client;
    drawBackground();
    upToDate = false;
}

void ForceViewerComponent::drawBackground() {
    const int width = imageRect.right - imageRect.left;
    const int height = imageRect.bottom - imageRect.top;
    const bool isVertical = orientation.load() == vertical;
    const int length = isVertical ? height : width;
    const int half = length / 2;
    // Grey at both ends, white at the centre.
    for (int i = 0; i < length; ++i) {
        const COLORREF colour = i < half ? blend(i, half) : blend(length - 1 - i, length - 1 - half);
        if (isVertical) {
            fill(background, 0, i, width, i + 1, colour);
        } else {
            fill(background, i, 0, i + 1, height, colour);
        }
    }
    for (int k = 1; k <= 7; ++k) {
        const int at = forceBarGridLine(k, length);
        if (isVertical) {
            fill(background, 0, at, width, at + 1, gridGrey);
            fill(background, 0, at + 1, width, at + 2, white);
        } else {
            fill(background, at, 0, at + 1, height, gridGrey);
            fill(background, at + 1, 0, at + 2, height, white);
        }
    }
}

void ForceViewerComponent::compose() {
    const int width = imageRect.right - imageRect.left;
    const int height = imageRect.bottom - imageRect.top;
    BitBlt(composed, 0, 0, width, height, background, 0, 0, SRCCOPY);
    const bool isVertical = orientation.load() == vertical;
    const int length = isVertical ? height : width;
    const int centre = length / 2;
    const int position = forceBarPosition(value.load(), length, isVertical);
    const int from = position < centre ? position : centre;
    const int to = position < centre ? centre : position;
    if (isVertical) {
        fill(composed, 0, from, width, to, bandBlue);
        fill(composed, 0, centre, width, centre + 1, centreRed);
    } else {
        fill(composed, from, 0, to, height, bandBlue);
        fill(composed, centre, 0, centre + 1, height, centreRed);
    }
    upToDate = true;
}

void ForceViewerComponent::paint(HDC target) {
    if (!IsWindowEnabled(GetHwnd())) {
        return;
    }
    RECT client;
    GetClientRect(GetHwnd(), &client);
    if (client.right <= client.left || client.bottom <= client.top) {
        return;
    }
    if (composed == nullptr || client.right != imageRect.right || client.bottom != imageRect.bottom ||
        imageRect.right == 0) {
        makeImages(target, client);
    }
    if (!upToDate.load()) {
        compose();
    }
    BitBlt(target, 0, 0, client.right, client.bottom, composed, 0, 0, SRCCOPY);
}

LRESULT ForceViewerComponent::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            if (GetUpdateRect(GetHwnd(), nullptr, FALSE)) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(GetHwnd(), &ps);
                paint(dc);
                EndPaint(GetHwnd(), &ps);
            } else {
                HDC dc = GetDC(GetHwnd());
                paint(dc);
                ReleaseDC(GetHwnd(), dc);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_DESTROY:
        case WM_NCDESTROY:
            releaseImages();
            upToDate = false;
            break;
        default:
            break;
    }
    return WndProcDefault(message, wParam, lParam);
}

}  // namespace GUI
