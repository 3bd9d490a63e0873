#ifndef ZENTROVA_GP2X_OABI_H
#define ZENTROVA_GP2X_OABI_H

/* The console's system calls, made the old ARM way that its Linux 2.4.25 takes: `swi 0x900000+N`
 * with the arguments in r0-r6 and the result (or -errno) back in r0; the kernel keeps every other
 * register. Only calls of the 2.4.25 table are named here; nothing above its last number exists
 * there (no exit_group, futex or clock_gettime: ENOSYS), and an EABI `swi 0` would be SIGILL.
 * The numbers are the kernel's (Debian's armel cross headers list them in asm/unistd-oabi.h). */

#define OABI_EXIT 1
#define OABI_READ 3
#define OABI_WRITE 4
#define OABI_OPEN 5
#define OABI_CLOSE 6
#define OABI_EXECVE 11
#define OABI_CHDIR 12
#define OABI_LSEEK 19
#define OABI_GETPID 20
#define OABI_KILL 37
#define OABI_BRK 45
#define OABI_SIGACTION 67 /* the old one: struct old_sigaction, a one-word mask */
#define OABI_IOCTL 54
#define OABI_FCNTL 55
#define OABI_GETTIMEOFDAY 78
#define OABI_MUNMAP 91
#define OABI_STAT 106           /* the "new" stat: the kernel's own struct stat */
#define OABI_FSTAT 108          /* likewise */
#define OABI_RT_SIGPROCMASK 175 /* the mask of all 64 signals, its size given */
#define OABI_MMAP2 192          /* its offset in 4096-byte pages */

/* The last number of the 2.4.25 table (tkill). */
#define OABI_LAST_NUMBER 238

/* One call per number of arguments: each binds only the registers its call takes, r0 being both
 * the first argument and the result; the kernel gives back all others and the flags as they
 * were, so only memory (what the call reads and writes through its pointers) is clobbered. */
#define OABI_IN_TABLE(number)                                     \
    _Static_assert((number) >= 1 && (number) <= OABI_LAST_NUMBER, \
                   "not in the console's system-call table")
#define OABI_CALL0(number)                                \
    __extension__({                                       \
        OABI_IN_TABLE(number);                            \
        register long oabi_r0 __asm__("r0");              \
        __asm__ volatile("swi %[swi]"                     \
                         : "=r"(oabi_r0)                  \
                         : [swi] "i"(0x900000 + (number)) \
                         : "memory");                     \
        oabi_r0;                                          \
    })
#define OABI_CALL1(number, a)                             \
    __extension__({                                       \
        OABI_IN_TABLE(number);                            \
        register long oabi_r0 __asm__("r0") = (long)(a);  \
        __asm__ volatile("swi %[swi]"                     \
                         : "+r"(oabi_r0)                  \
                         : [swi] "i"(0x900000 + (number)) \
                         : "memory");                     \
        oabi_r0;                                          \
    })
#define OABI_CALL2(number, a, b)                                        \
    __extension__({                                                     \
        OABI_IN_TABLE(number);                                          \
        register long oabi_r0 __asm__("r0") = (long)(a);                \
        register long oabi_r1 __asm__("r1") = (long)(b);                \
        __asm__ volatile("swi %[swi]"                                   \
                         : "+r"(oabi_r0)                                \
                         : [swi] "i"(0x900000 + (number)), "r"(oabi_r1) \
                         : "memory");                                   \
        oabi_r0;                                                        \
    })
#define OABI_CALL3(number, a, b, c)                                                   \
    __extension__({                                                                   \
        OABI_IN_TABLE(number);                                                        \
        register long oabi_r0 __asm__("r0") = (long)(a);                              \
        register long oabi_r1 __asm__("r1") = (long)(b);                              \
        register long oabi_r2 __asm__("r2") = (long)(c);                              \
        __asm__ volatile("swi %[swi]"                                                 \
                         : "+r"(oabi_r0)                                              \
                         : [swi] "i"(0x900000 + (number)), "r"(oabi_r1), "r"(oabi_r2) \
                         : "memory");                                                 \
        oabi_r0;                                                                      \
    })
#define OABI_CALL4(number, a, b, c, d)                                                 \
    __extension__({                                                                    \
        OABI_IN_TABLE(number);                                                         \
        register long oabi_r0 __asm__("r0") = (long)(a);                               \
        register long oabi_r1 __asm__("r1") = (long)(b);                               \
        register long oabi_r2 __asm__("r2") = (long)(c);                               \
        register long oabi_r3 __asm__("r3") = (long)(d);                               \
        __asm__ volatile("swi %[swi]"                                                  \
                         : "+r"(oabi_r0)                                               \
                         : [swi] "i"(0x900000 + (number)), "r"(oabi_r1), "r"(oabi_r2), \
                           "r"(oabi_r3)                                                \
                         : "memory");                                                  \
        oabi_r0;                                                                       \
    })
#define OABI_CALL6(number, a, b, c, d, e, f)                                           \
    __extension__({                                                                    \
        OABI_IN_TABLE(number);                                                         \
        register long oabi_r0 __asm__("r0") = (long)(a);                               \
        register long oabi_r1 __asm__("r1") = (long)(b);                               \
        register long oabi_r2 __asm__("r2") = (long)(c);                               \
        register long oabi_r3 __asm__("r3") = (long)(d);                               \
        register long oabi_r4 __asm__("r4") = (long)(e);                               \
        register long oabi_r5 __asm__("r5") = (long)(f);                               \
        __asm__ volatile("swi %[swi]"                                                  \
                         : "+r"(oabi_r0)                                               \
                         : [swi] "i"(0x900000 + (number)), "r"(oabi_r1), "r"(oabi_r2), \
                           "r"(oabi_r3), "r"(oabi_r4), "r"(oabi_r5)                    \
                         : "memory");                                                  \
        oabi_r0;                                                                       \
    })

/* A result from -4095 to -1 is a failure: -errno, in Linux's numbering. */
#define OABI_FAILED(result) ((unsigned long)(result) > -4096UL)

#endif
