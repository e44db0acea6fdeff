/*
 * Collects one stack walk into log lines. generate resets the shared line list and counters,
 * starts the walk, and the walker calls onCallstackEntry once per frame; that callback drops the
 * first framesToSkip entries and formats the rest with formatFrame. The banner and closing rule
 * frame the lines, and the caller gets a copy, so the single instance's members are only touched
 * under the lock.
 */
#include "core/exception/StackTraceGenerator.h"

#include <cinttypes>
#include <cstdio>

namespace core::thread {

namespace {
const char* const banner = "________________________STACK TRACE__________________________\n";
const char* const closingRule = "_____________________________________________________________\n";
}  // namespace

StackTraceGenerator::StackTraceGenerator() : StackWalker(optionsAll), frameCounter(0), framesToSkip(0) {}

StackTraceGenerator& StackTraceGenerator::getInstance() {
    static StackTraceGenerator generator;
    return generator;
}

std::vector<std::string> StackTraceGenerator::generate(void* thread, const _CONTEXT* context, int skip) {
    // Without symbol support there is no banner either: the caller gets an empty trace.
    if (!isInitialised()) {
        return {};
    }
    // Lines and counters are members of the one shared instance, so walks from different threads
    // are serialised here.
    std::lock_guard<std::recursive_mutex> guard(section);
    lines.clear();
    lines.emplace_back(banner);
    frameCounter = 0;
    framesToSkip = skip;
    showCallstack(thread, context);
    lines.emplace_back(closingRule);
    return lines;
}

// Prefers the demangled full name, then the demangled name, then the raw symbol; a line longer
// than the 1024-byte buffer is cut short by snprintf.
std::string StackTraceGenerator::formatFrame(const CallstackEntry& entry) {
    std::string function = entry.name.empty() ? "(function-name not available)" : entry.name;
    if (!entry.undecoratedName.empty()) {
        function = entry.undecoratedName;
    }
    if (!entry.undecoratedFullName.empty()) {
        function = entry.undecoratedFullName;
    }
    char buffer[1024];
    if (!entry.lineFileName.empty()) {
        std::snprintf(buffer, sizeof buffer, "%s (%lu): %s\n", entry.lineFileName.c_str(), entry.lineNumber,
                      function.c_str());
    } else {
        const std::string module = entry.moduleName.empty() ? "(module-name not available)" : entry.moduleName;
        std::snprintf(buffer, sizeof buffer, "%p (%s): %s: %s\n",
                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(entry.offset)), module.c_str(),
                      "(filename not available)", function.c_str());
    }
    return buffer;
}

void StackTraceGenerator::onCallstackEntry(CallstackEntryType type, const CallstackEntry& entry) {
    const int before = frameCounter++;
    // frameCounter counts every entry, kept or not: with skip 2 the first two frames are dropped
    // and the third becomes the first line. The last entry is only an end marker and is never
    // printed.
    if (before < framesToSkip || type == CallstackEntryType::lastEntry || entry.offset == 0) {
        return;
    }
    lines.push_back(formatFrame(entry));
}

}  // namespace core::thread
