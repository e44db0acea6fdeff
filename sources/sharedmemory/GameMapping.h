#pragma once

#include <cstddef>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"

namespace Source {

// A named file mapping that another program (a game, or a plug-in inside one) creates,
// opened read-only and mapped whole. Its size is the size of the view, in whole pages, as
// the system reports it: a mapping carries no size of its own that a reader could trust.
class GameMapping {
public:
    GameMapping() = default;

    // Opens and maps the mapping of that name (Local\ and Global\ prefixes as the system
    // takes them). False, with nothing left open, when any step fails; an open mapping is
    // closed first.
    bool open(const wchar_t* name);
    // Unmaps the view and closes the handle; also done by the destructor.
    void close();
    bool isOpen() const { return static_cast<bool>(view); }

    // The mapped bytes, size() of them; null and 0 while not open.
    const unsigned char* data() const { return view.data(); }
    std::size_t size() const { return view ? viewSize : 0; }

private:
    core::memory::KernelHandle mapping;
    core::memory::MappedView view;
    std::size_t viewSize = 0;
};

}  // namespace Source
