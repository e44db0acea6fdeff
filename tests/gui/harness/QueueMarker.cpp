#include "tests/gui/harness/QueueMarker.h"

#include "tests/gui/harness/GuiDriver.h"
#include "tests/support/WaitUntil.h"

namespace guitest {

namespace {
constexpr UINT markMessage = WM_APP + 0x5E7;
const wchar_t* const className = L"guitest::QueueMarker";
}  // namespace

QueueMarker::QueueMarker() : window(nullptr), ownerThread(::GetCurrentThreadId()), posted(0), seen(0) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    ::RegisterClassW(&windowClass);  // fails harmlessly once the class is there
    window = ::CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    if (window != nullptr) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

QueueMarker::~QueueMarker() {
    if (window != nullptr) {
        ::DestroyWindow(window);
    }
}

bool QueueMarker::passed(DWORD timeoutMs) {
    const LONG mark = ++posted;
    if (window == nullptr || !::PostMessageW(window, markMessage, static_cast<WPARAM>(mark), 0)) {
        return false;
    }
    const auto through = [&] { return seen.load() >= mark; };
    if (::GetCurrentThreadId() == ownerThread) {
        return pumpUntil(through, timeoutMs);
    }
    return testsupport::waitUntil(through, timeoutMs);
}

LRESULT CALLBACK QueueMarker::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == markMessage) {
        auto* marker = reinterpret_cast<QueueMarker*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (marker != nullptr) {
            marker->seen = static_cast<LONG>(wParam);
        }
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace guitest
