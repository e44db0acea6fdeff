/*
 * Walks the current process's stack and hands each frame, with whatever symbol, line and module
 * data could be found, to the subclass's onCallstackEntry, then sends one lastEntry marker. On
 * Windows the constructor sets up the debug-help symbol handler and showCallstack drives
 * StackWalk64 from a given or captured context; elsewhere backtrace and dladdr supply frames and
 * names, without line data. Both paths pass GCC names through demangle.
 */
#include "core/exception/StackWalker.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#ifdef _WIN32
#include <windows.h>
// windows.h first: dbghelp.h needs its types.
#include <dbghelp.h>
#else
#include <dlfcn.h>
#include <execinfo.h>
#endif

namespace core::thread {

namespace {

// GCC's names are Itanium-mangled, which the debug-help library cannot undecorate.
std::string demangle(const std::string& name) {
    // Only names starting with "_Z" are mangled C++ names; anything else yields an empty string,
    // so the caller keeps the raw name.
    if (name.rfind("_Z", 0) != 0) {
        return std::string();
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; status 0
    // means success.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : std::string();
}

}  // namespace

#ifdef _WIN32

StackWalker::StackWalker(int walkerOptions) : options(walkerOptions), initialised(false) {
    // Deferred loads fetch a module's symbols only on first lookup; line loading is added only
    // when the line option is set.
    DWORD symOptions = SymGetOptions() | SYMOPT_DEFERRED_LOADS | SYMOPT_FAIL_CRITICAL_ERRORS;
    if (options & retrieveLine) {
        symOptions |= SYMOPT_LOAD_LINES;
    }
    SymSetOptions(symOptions);
    // A failed initialisation makes every walk return false and the generator return an empty
    // trace.
    initialised = SymInitialize(GetCurrentProcess(), nullptr, TRUE) != FALSE;
}

StackWalker::~StackWalker() {
    if (initialised) {
        SymCleanup(GetCurrentProcess());
    }
}

// noinline keeps this function a frame of its own, which the callers' skip counts include.
__attribute__((noinline)) bool StackWalker::showCallstack(void* thread, const _CONTEXT* context) {
    if (!initialised) {
        return false;
    }
    HANDLE process = GetCurrentProcess();
    CONTEXT c;
    // StackWalk64 updates the context record as it unwinds, so a local copy is walked and the
    // caller's record stays as it was.
    if (context != nullptr) {
        c = *context;
    } else {
        RtlCaptureContext(&c);
#ifndef _WIN64
        // On i386 RtlCaptureContext gives the state at the return to its caller's caller,
        // which would leave this frame, and so one frame of every skip count, out of the
        // walk. The walk starts here, as on x64.
        DWORD here = 0;
        DWORD framePointer = 0;
        DWORD stackPointer = 0;
        // The call pushes the address of the next label, which the pop reads back as the current
        // instruction pointer; ebp and esp are read at the same point.
        __asm__ volatile("call 1f\n1:\tpopl %0\n\tmovl %%ebp, %1\n\tmovl %%esp, %2"
                         : "=r"(here), "=r"(framePointer), "=r"(stackPointer));
        c.Eip = here;
        c.Ebp = framePointer;
        c.Esp = stackPointer;
#endif
    }
    STACKFRAME64 frame{};
#ifdef _WIN64
    const DWORD machine = IMAGE_FILE_MACHINE_AMD64;
    frame.AddrPC.Offset = c.Rip;
    frame.AddrFrame.Offset = c.Rbp;
    frame.AddrStack.Offset = c.Rsp;
#else
    const DWORD machine = IMAGE_FILE_MACHINE_I386;
    frame.AddrPC.Offset = c.Eip;
    frame.AddrFrame.Offset = c.Ebp;
    frame.AddrStack.Offset = c.Esp;
#endif
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrFrame.Mode = AddrModeFlat;
    frame.AddrStack.Mode = AddrModeFlat;

    alignas(SYMBOL_INFO) char symbolBuffer[sizeof(SYMBOL_INFO) + MAX_SYM_NAME];
    CallstackEntryType type = CallstackEntryType::firstEntry;
    CallstackEntry entry;
    // Caps the walk at 256 frames even if the unwinder never reports an end.
    for (int guard = 0; guard < 256; ++guard) {
        if (!StackWalk64(machine, process, static_cast<HANDLE>(thread), &frame, &c, nullptr, SymFunctionTableAccess64,
                         SymGetModuleBase64, nullptr)) {
            break;
        }
        // Each frame starts from an empty entry, so fields found for the previous frame never
        // carry over.
        entry = CallstackEntry();
        entry.offset = frame.AddrPC.Offset;
        if (entry.offset == 0) {
            break;
        }
        if (options & retrieveSymbol) {
            // The buffer leaves MAX_SYM_NAME bytes after the structure for the name that
            // SymFromAddr writes.
            auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolBuffer);
            symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
            symbol->MaxNameLen = MAX_SYM_NAME;
            DWORD64 displacement = 0;
            if (SymFromAddr(process, entry.offset, &displacement, symbol)) {
                entry.name = symbol->Name;
                entry.undecoratedName = demangle(entry.name);
                entry.undecoratedFullName = entry.undecoratedName;
            }
        }
        if (options & retrieveLine) {
            IMAGEHLP_LINE64 line{};
            line.SizeOfStruct = sizeof(line);
            DWORD displacement = 0;
            // Line data is kept only when the lookup succeeded and gave a file name; otherwise
            // formatFrame prints the address form.
            if (SymGetLineFromAddr64(process, entry.offset, &displacement, &line) && line.FileName != nullptr) {
                entry.lineFileName = line.FileName;
                entry.lineNumber = line.LineNumber;
            }
        }
        if (options & retrieveModuleInfo) {
            IMAGEHLP_MODULE64 module{};
            module.SizeOfStruct = sizeof(module);
            if (SymGetModuleInfo64(process, entry.offset, &module)) {
                entry.moduleName = module.ModuleName;
            }
        }
        onCallstackEntry(type, entry);
        type = CallstackEntryType::nextEntry;
        // A zero return address means the outermost frame has just been reported.
        if (frame.AddrReturn.Offset == 0) {
            break;
        }
    }
    // The end marker is sent even when the first step failed, so the receiver always sees
    // lastEntry.
    onCallstackEntry(CallstackEntryType::lastEntry, CallstackEntry());
    return true;
}

#else

StackWalker::StackWalker(int walkerOptions) : options(walkerOptions), initialised(true) {}

StackWalker::~StackWalker() = default;

__attribute__((noinline)) bool StackWalker::showCallstack(void*, const _CONTEXT* context) {
    // Only the end marker is sent, so the generator's trace holds just the banner and the closing
    // rule.
    if (context != nullptr) {
        // A foreign context cannot be walked natively.
        onCallstackEntry(CallstackEntryType::lastEntry, CallstackEntry());
        return true;
    }
    void* frames[128];
    // At most 128 return addresses are captured; deeper frames are lost.
    const int count = backtrace(frames, 128);
    CallstackEntryType type = CallstackEntryType::firstEntry;
    for (int i = 0; i < count; ++i) {
        CallstackEntry entry;
        entry.offset = reinterpret_cast<std::uintptr_t>(frames[i]);
        Dl_info info{};
        // dladdr gives the nearest dynamic symbol and the module path; it is not called when
        // neither the symbol nor the module option is set.
        if ((options & (retrieveSymbol | retrieveModuleInfo)) && dladdr(frames[i], &info) != 0) {
            if (info.dli_sname != nullptr) {
                entry.name = info.dli_sname;
                entry.undecoratedName = demangle(entry.name);
                entry.undecoratedFullName = entry.undecoratedName;
            }
            if (info.dli_fname != nullptr) {
                entry.moduleName = info.dli_fname;
            }
        }
        onCallstackEntry(type, entry);
        type = CallstackEntryType::nextEntry;
    }
    onCallstackEntry(CallstackEntryType::lastEntry, CallstackEntry());
    return true;
}

#endif

}  // namespace core::thread
