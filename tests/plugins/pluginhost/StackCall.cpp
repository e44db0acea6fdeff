#include "tests/plugins/pluginhost/StackCall.h"

#if defined(__i386__)

// cdecl: entry, object, words, count, popped; returns edx:eax. The stack pointer before the
// pushes is kept in edi, which every callee preserves even when it pops the wrong amount.
extern "C" std::uint64_t morvaCallOnStack(void* entry, void* object, const std::uint32_t* words, std::uint32_t count,
                                          std::int32_t* popped) asm("morvaCallOnStack");

asm(R"(
    .text
    .globl morvaCallOnStack
morvaCallOnStack:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 16(%ebp), %esi
    movl 20(%ebp), %ecx
    movl %esp, %edi
1:
    testl %ecx, %ecx
    jz 2f
    pushl -4(%esi,%ecx,4)
    decl %ecx
    jmp 1b
2:
    movl 12(%ebp), %ecx
    movl 8(%ebp), %eax
    call *%eax
    movl %esp, %ebx
    movl %edi, %esp
    subl %edi, %ebx
    movl 20(%ebp), %ecx
    leal (%ebx,%ecx,4), %ebx
    movl 24(%ebp), %ecx
    movl %ebx, (%ecx)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

namespace hostabi {

StackCallResult callOnStack(void* entry, void* object, const std::uint32_t* words, std::size_t count) {
    std::int32_t popped = 0;
    const std::uint64_t result = morvaCallOnStack(entry, object, words, static_cast<std::uint32_t>(count), &popped);
    StackCallResult r;
    r.eax = static_cast<std::uint32_t>(result);
    r.edx = static_cast<std::uint32_t>(result >> 32);
    r.poppedBytes = popped;
    return r;
}

}  // namespace hostabi

#endif
