// Faults or throws on purpose, after installing the process's logger and handlers.
#include <cstring>

#include "core/exception/ExceptionHandlers.h"
#include "core/exception/StringException.h"
#include "core/log/Log.h"
#include "core/log/LoggerFile.h"

namespace {

// Volatile, so that the compiler cannot see the null and drop the write.
int* volatile nowhere = nullptr;

__attribute__((noinline)) void faultByNullWrite() {
    *nowhere = 1;
}

__attribute__((noinline)) void throwInvalidName() {
    throw core::exception::StringException("Invalid name");
}

}  // namespace

int main(int argc, char** argv) {
    core::log::setLogger(new core::log::LoggerFile("fault.log"));
    core::exception::installExceptionHandlers();
    if (argc > 1 && std::strcmp(argv[1], "access-violation") == 0) {
        faultByNullWrite();
    } else if (argc > 1 && std::strcmp(argv[1], "throw") == 0) {
        throwInvalidName();
    }
    return 0;
}
