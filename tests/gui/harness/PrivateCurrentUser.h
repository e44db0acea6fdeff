#pragma once

#include <windows.h>

#include <string>

namespace guitest {

// Makes HKEY_CURRENT_USER of this process a fresh, empty key for the object's life, so
// that tests neither see nor leave registry state. The key is deleted at the end.
class PrivateCurrentUser {
public:
    PrivateCurrentUser();
    ~PrivateCurrentUser();
    PrivateCurrentUser(const PrivateCurrentUser&) = delete;
    PrivateCurrentUser& operator=(const PrivateCurrentUser&) = delete;

    bool active() const { return key != nullptr; }

private:
    std::wstring path;
    HKEY key;
};

}  // namespace guitest
