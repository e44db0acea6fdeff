#pragma once

#include <string>

namespace Source::Forza {

// Lets the Store games whose display name holds namePart send to this machine, by adding
// their app containers to the system's loopback exemption list (which needs the right to
// change it). False when the system lacks the interface, refuses it, or the list could not
// be read or written; the list is then as it was.
bool enableLoopbackForAppContainers(const std::wstring& namePart);

}  // namespace Source::Forza
