/* The console program's start: the kernel enters _start with sp at argc, then argv, NULL, envp
 * (r0 = 0, no dynamic linker, no C library start files). It sets up what newlib needs, runs the
 * static constructors and main, and exits with main's status: newlib's exit() ends in the
 * runtime's _exit (newlib_stubs.c), which makes sure the console is left with its menu. */
#include <stdlib.h>

#include "platform/gp2x/runtime/runtime.h"

extern char** environ;
int main(int argc, char** argv);
void __libc_init_array(void);

__attribute__((noreturn, used)) void gp2x_start(int argc, char** argv, char** envp) {
    environ = envp;
    gp2x_guard_signals();
    __libc_init_array();
    exit(main(argc, argv));
}

/* In ARM state, as every function here: the kernel is built without Thumb. The stack is
 * aligned to 8 bytes as the procedure call standard wants at a call. */
__asm__(
    "    .text\n"
    "    .arm\n"
    "    .global _start\n"
    "    .type _start, %function\n"
    "_start:\n"
    "    mov fp, #0\n"
    "    mov lr, #0\n"
    "    ldr r0, [sp]\n"           /* argc */
    "    add r1, sp, #4\n"         /* argv */
    "    add r2, r1, r0, lsl #2\n" /* envp: past argv and its NULL */
    "    add r2, r2, #4\n"
    "    bic sp, sp, #7\n"
    "    bl gp2x_start\n"
    "    .size _start, . - _start\n");

/* newlib's __libc_init_array calls these, which a C library's start files would give. */
void _init(void) {}
void _fini(void) {}

/* What static destructors are registered under (a shared object's handle; the program's own),
 * which the compiler's start files would define. */
void* __dso_handle = &__dso_handle;
