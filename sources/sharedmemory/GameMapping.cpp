#include "sources/sharedmemory/GameMapping.h"

#include <windows.h>

#include <utility>

namespace Source {

bool GameMapping::open(const wchar_t* name) {
    close();
    core::memory::KernelHandle newMapping(OpenFileMappingW(FILE_MAP_READ, FALSE, name));
    if (!newMapping) {
        return false;
    }
    core::memory::MappedView newView(MapViewOfFile(newMapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!newView) {
        return false;
    }
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(newView.get(), &info, sizeof info) == 0 || info.RegionSize == 0) {
        return false;
    }
    mapping = std::move(newMapping);
    view = std::move(newView);
    viewSize = info.RegionSize;
    return true;
}

void GameMapping::close() {
    view.reset();
    mapping.reset();
    viewSize = 0;
}

}  // namespace Source
