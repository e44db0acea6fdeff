#include "sources/gamememory/ViewFields.h"

namespace Source::GameMemory {

core::matrix::GPVector3 floatsAt(ByteReader& reader, std::size_t offset) {
    return core::matrix::GPVector3(reader.f32(offset), reader.f32(offset + 4), reader.f32(offset + 8));
}

}  // namespace Source::GameMemory
