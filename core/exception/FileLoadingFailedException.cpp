/*
 * A StringException whose message names the file and the reason; logging writes that message as a
 * warning, then the trace of the throw point.
 */
#include "core/exception/FileLoadingFailedException.h"

#include "core/log/Log.h"

namespace core::exception {

// Skip 6, one more than StringException's public constructor, covers this extra constructor frame
// above the protected one.
__attribute__((noinline))
FileLoadingFailedException::FileLoadingFailedException(const std::string& fileName, const std::string& reason)
    : StringException("File loading failed: " + fileName + "\n\n" + reason, 6) {}

void FileLoadingFailedException::logException() const {
    MORVA_LOG_WARNING("core::exception::FileLoadingFailedException::logException",
                      "File Loading Exception: " << getMessage());
    logStackTrace();
}

}  // namespace core::exception
