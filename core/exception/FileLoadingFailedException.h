#pragma once

#include <string>

#include "core/exception/StringException.h"

namespace core::exception {

// "File loading failed: ", the file name, two line feeds and the reason.
class FileLoadingFailedException : public StringException {
public:
    FileLoadingFailedException(const std::string& fileName, const std::string& reason);

    void logException() const override;
};

}  // namespace core::exception
