/* The system layer under newlib for the console: each function newlib leaves to the system
 * (_open, _read, _write, _sbrk, _exit, ...) and the few POSIX calls the demo makes that newlib
 * lacks or has only as a failing stub (chdir, execl, fcntl, ioctl, mmap), each one or two old-ABI
 * system calls of the 2.4.25 table. newlib's constants and structures differ from Linux's (open's
 * flags, struct stat, struct timeval, the errno numbers above 34): they are translated here. No
 * threads, no locks. */

/* newlib names Linux's rarer errors (ENOTBLK, ECHRNG, ESHUTDOWN, ...) only with this; its numbers
 * for them are fixed all the same. */
#define __LINUX_ERRNO_EXTENSIONS__ 1
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/gp2x/runtime/linux_calls.h"
#include "platform/gp2x/runtime/oabi.h"
#include "platform/gp2x/runtime/runtime.h"

extern char** environ;

/* Linux's (ARM) flags of open(2). The access modes are newlib's numbers too; the others are
 * translated. */
#define LINUX_O_ACCMODE 03
#define LINUX_O_RDONLY 00
#define LINUX_O_WRONLY 01
#define LINUX_O_RDWR 02
#define LINUX_O_CREAT 0100
#define LINUX_O_EXCL 0200
#define LINUX_O_NOCTTY 0400
#define LINUX_O_TRUNC 01000
#define LINUX_O_APPEND 02000
#define LINUX_O_NONBLOCK 04000
#define LINUX_O_SYNC 010000
#define LINUX_O_DIRECTORY 040000
#define LINUX_O_NOFOLLOW 0100000
_Static_assert(O_ACCMODE == LINUX_O_ACCMODE && O_RDONLY == LINUX_O_RDONLY &&
                   O_WRONLY == LINUX_O_WRONLY && O_RDWR == LINUX_O_RDWR,
               "newlib's access modes are not Linux's");

/* Linux's fcntl(2) commands that the runtime passes on: newlib numbers them alike. */
#define LINUX_F_GETFD 1
#define LINUX_F_SETFD 2
#define LINUX_F_GETFL 3
#define LINUX_F_SETFL 4
#define LINUX_FD_CLOEXEC 1
_Static_assert(F_GETFD == LINUX_F_GETFD && F_SETFD == LINUX_F_SETFD && F_GETFL == LINUX_F_GETFL &&
                   F_SETFL == LINUX_F_SETFL && FD_CLOEXEC == LINUX_FD_CLOEXEC,
               "newlib's fcntl commands are not Linux's");

#define LINUX_SIG_SETMASK 2

#define LINUX_SIG_DFL ((void (*)(int))0)
#define LINUX_SIG_IGN ((void (*)(int))1)
#define LINUX_SIGINT 2
#define LINUX_SIGKILL 9
#define LINUX_SIGTERM 15
#define LINUX_SIGCHLD 17
#define LINUX_SIGCONT 18
#define LINUX_SIGSTOP 19
#define LINUX_SIGTSTP 20
#define LINUX_SIGTTIN 21
#define LINUX_SIGTTOU 22
#define LINUX_SIGURG 23
#define LINUX_SIGWINCH 28
/* The kernel's signals are 1 to 64: the classic ones, then the real-time ones. */
#define LINUX_SIGNALS 64

/* The kernel's struct old_sigaction (asm-arm/signal.h). */
struct linux_old_sigaction {
    void (*handler)(int);
    unsigned long mask;
    unsigned long flags;
    void (*restorer)(void);
};

static void set_signal(int signal, void (*handler)(int)) {
    const struct linux_old_sigaction action = {handler, 0, 0, 0};
    OABI_CALL3(OABI_SIGACTION, signal, &action, 0);
}

static const char kMenuDirectory[] = "/usr/gp2x";
static const char kMenuProgram[] = "/usr/gp2x/gp2xmenu";

/* Set once an exec has been tried: the end of the demo has handed off, or tried to. */
static int exec_tried;

/* Linux's errors (ARM numbers them as asm-generic/errno-base.h and errno.h do, 1 to 133) by
 * newlib's numbers for them: the same up to 34, then mostly not. Each one newlib has a name for
 * is here. */
static const unsigned char kNewlibErrno[] = {
    [1] = EPERM,
    [2] = ENOENT,
    [3] = ESRCH,
    [4] = EINTR,
    [5] = EIO,
    [6] = ENXIO,
    [7] = E2BIG,
    [8] = ENOEXEC,
    [9] = EBADF,
    [10] = ECHILD,
    [11] = EAGAIN,
    [12] = ENOMEM,
    [13] = EACCES,
    [14] = EFAULT,
    [15] = ENOTBLK,
    [16] = EBUSY,
    [17] = EEXIST,
    [18] = EXDEV,
    [19] = ENODEV,
    [20] = ENOTDIR,
    [21] = EISDIR,
    [22] = EINVAL,
    [23] = ENFILE,
    [24] = EMFILE,
    [25] = ENOTTY,
    [26] = ETXTBSY,
    [27] = EFBIG,
    [28] = ENOSPC,
    [29] = ESPIPE,
    [30] = EROFS,
    [31] = EMLINK,
    [32] = EPIPE,
    [33] = EDOM,
    [34] = ERANGE,
    [35] = EDEADLK,
    [36] = ENAMETOOLONG,
    [37] = ENOLCK,
    [38] = ENOSYS,
    [39] = ENOTEMPTY,
    [40] = ELOOP,
    [42] = ENOMSG,
    [43] = EIDRM,
    [44] = ECHRNG,
    [45] = EL2NSYNC,
    [46] = EL3HLT,
    [47] = EL3RST,
    [48] = ELNRNG,
    [49] = EUNATCH,
    [50] = ENOCSI,
    [51] = EL2HLT,
    [52] = EBADE,
    [53] = EBADR,
    [54] = EXFULL,
    [55] = ENOANO,
    [56] = EBADRQC,
    [57] = EBADSLT,
    [59] = EBFONT,
    [60] = ENOSTR,
    [61] = ENODATA,
    [62] = ETIME,
    [63] = ENOSR,
    [64] = ENONET,
    [65] = ENOPKG,
    [66] = EREMOTE,
    [67] = ENOLINK,
    [68] = EADV,
    [69] = ESRMNT,
    [70] = ECOMM,
    [71] = EPROTO,
    [72] = EMULTIHOP,
    [73] = EDOTDOT,
    [74] = EBADMSG,
    [75] = EOVERFLOW,
    [76] = ENOTUNIQ,
    [77] = EBADFD,
    [78] = EREMCHG,
    [79] = ELIBACC,
    [80] = ELIBBAD,
    [81] = ELIBSCN,
    [82] = ELIBMAX,
    [83] = ELIBEXEC,
    [84] = EILSEQ,
    [86] = ESTRPIPE,
    [87] = EUSERS,
    [88] = ENOTSOCK,
    [89] = EDESTADDRREQ,
    [90] = EMSGSIZE,
    [91] = EPROTOTYPE,
    [92] = ENOPROTOOPT,
    [93] = EPROTONOSUPPORT,
    [94] = ESOCKTNOSUPPORT,
    [95] = EOPNOTSUPP,
    [96] = EPFNOSUPPORT,
    [97] = EAFNOSUPPORT,
    [98] = EADDRINUSE,
    [99] = EADDRNOTAVAIL,
    [100] = ENETDOWN,
    [101] = ENETUNREACH,
    [102] = ENETRESET,
    [103] = ECONNABORTED,
    [104] = ECONNRESET,
    [105] = ENOBUFS,
    [106] = EISCONN,
    [107] = ENOTCONN,
    [108] = ESHUTDOWN,
    [109] = ETOOMANYREFS,
    [110] = ETIMEDOUT,
    [111] = ECONNREFUSED,
    [112] = EHOSTDOWN,
    [113] = EHOSTUNREACH,
    [114] = EALREADY,
    [115] = EINPROGRESS,
    [116] = ESTALE,
    [122] = EDQUOT,
    [123] = ENOMEDIUM,
    [125] = ECANCELED,
    [130] = EOWNERDEAD,
    [131] = ENOTRECOVERABLE,
};

/* Linux's error as newlib numbers it; one newlib has no name for (EUCLEAN, EREMOTEIO, ENOKEY,
 * ...) is the nearest general one, EIO. */
static int newlib_errno(long linux_errno) {
    if (linux_errno > 0 && linux_errno < (long)sizeof kNewlibErrno && kNewlibErrno[linux_errno]) {
        return kNewlibErrno[linux_errno];
    }
    return EIO;
}

/* A call's result: itself, or -1 with errno set. */
static long result(long value) {
    if (OABI_FAILED(value)) {
        errno = newlib_errno(-value);
        return -1;
    }
    return value;
}

/* newlib's flags of open(2) and F_SETFL beside Linux's; O_CLOEXEC is _open's own. */
static const struct {
    int newlib;
    long linux;
} kOpenFlags[] = {
    {O_CREAT, LINUX_O_CREAT}, {O_EXCL, LINUX_O_EXCL},           {O_NOCTTY, LINUX_O_NOCTTY},
    {O_TRUNC, LINUX_O_TRUNC}, {O_APPEND, LINUX_O_APPEND},       {O_NONBLOCK, LINUX_O_NONBLOCK},
    {O_SYNC, LINUX_O_SYNC},   {O_DIRECTORY, LINUX_O_DIRECTORY}, {O_NOFOLLOW, LINUX_O_NOFOLLOW},
};

static long linux_open_flags(int flags) {
    long linux_flags = flags & O_ACCMODE;
    for (unsigned i = 0; i < sizeof kOpenFlags / sizeof kOpenFlags[0]; ++i) {
        if (flags & kOpenFlags[i].newlib) {
            linux_flags |= kOpenFlags[i].linux;
        }
    }
    return linux_flags;
}

static int newlib_open_flags(long linux_flags) {
    int flags = (int)(linux_flags & LINUX_O_ACCMODE);
    for (unsigned i = 0; i < sizeof kOpenFlags / sizeof kOpenFlags[0]; ++i) {
        if (linux_flags & kOpenFlags[i].linux) {
            flags |= kOpenFlags[i].newlib;
        }
    }
    return flags;
}

int _open(const char* path, int flags, ...) {
    int mode = 0;
    if (flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, int);
        va_end(arguments);
    }
    const long fd = result(OABI_CALL3(OABI_OPEN, path, linux_open_flags(flags), mode));
    /* The 2.4 kernel has no O_CLOEXEC: the flag is set once the file is open. */
    if (fd >= 0 && (flags & O_CLOEXEC)) {
        OABI_CALL3(OABI_FCNTL, fd, LINUX_F_SETFD, LINUX_FD_CLOEXEC);
    }
    return (int)fd;
}

int _close(int fd) {
    return (int)result(OABI_CALL1(OABI_CLOSE, fd));
}

int _read(int fd, void* buffer, size_t count) {
    return (int)result(OABI_CALL3(OABI_READ, fd, buffer, count));
}

int _write(int fd, const void* buffer, size_t count) {
    return (int)result(OABI_CALL3(OABI_WRITE, fd, buffer, count));
}

off_t _lseek(int fd, off_t offset, int whence) {
    return (off_t)result(OABI_CALL3(OABI_LSEEK, fd, offset, whence));
}

/* The kernel's struct stat (asm-arm/stat.h) as far as newlib's callers look: the type and the
 * size. */
struct linux_stat {
    uint32_t dev;
    uint32_t ino;
    uint16_t mode, nlink, uid, gid;
    uint32_t rdev;
    uint32_t size, blksize, blocks;
    uint32_t times_and_spare[8];
};

static void newlib_stat(const struct linux_stat* from, struct stat* to) {
    *to = (struct stat){0};
    to->st_dev = (dev_t)from->dev;
    to->st_ino = (ino_t)from->ino;
    to->st_mode = from->mode;
    to->st_nlink = from->nlink;
    to->st_uid = from->uid;
    to->st_gid = from->gid;
    to->st_size = (off_t)from->size;
    to->st_blksize = (blksize_t)from->blksize;
    to->st_blocks = (blkcnt_t)from->blocks;
}

int _fstat(int fd, struct stat* info) {
    struct linux_stat raw;
    if (result(OABI_CALL2(OABI_FSTAT, fd, &raw)) < 0) {
        return -1;
    }
    newlib_stat(&raw, info);
    return 0;
}

int _stat(const char* path, struct stat* info) {
    struct linux_stat raw;
    if (result(OABI_CALL2(OABI_STAT, path, &raw)) < 0) {
        return -1;
    }
    newlib_stat(&raw, info);
    return 0;
}

/* A terminal is a character device; newlib asks only to choose how stdout is buffered. */
int _isatty(int fd) {
    struct stat info;
    return _fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
}

/* The commands the program makes, numbered alike by newlib and Linux; the others (locks,
 * owners) are numbered differently and some take structures that differ too. */
int _fcntl(int fd, int command, long argument) {
    switch (command) {
        case F_GETFD:
        case F_SETFD:
        case F_GETFL:
            break;
        case F_SETFL:
            argument = linux_open_flags((int)argument);
            break;
        default:
            errno = EINVAL;
            return -1;
    }
    const long value = result(OABI_CALL3(OABI_FCNTL, fd, command, argument));
    return command == F_GETFL && value >= 0 ? newlib_open_flags(value) : (int)value;
}

/* newlib's own fcntl() for this machine only fails with ENOSYS. */
int fcntl(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    const long argument = va_arg(arguments, long);
    va_end(arguments);
    return _fcntl(fd, command, argument);
}

/* The heap grows with brk; newlib's malloc asks for it here. */
void* _sbrk(ptrdiff_t increment) {
    static char* heap_end;
    if (heap_end == 0) {
        heap_end = (char*)OABI_CALL1(OABI_BRK, 0);
    }
    char* const wanted = heap_end + increment;
    char* const got = (char*)OABI_CALL1(OABI_BRK, wanted);
    if (got < wanted) {
        errno = ENOMEM;
        return (void*)-1;
    }
    char* const previous = heap_end;
    heap_end = wanted;
    return previous;
}

int _gettimeofday(struct timeval* now, void* zone) {
    (void)zone;
    long raw[2];
    if (result(OABI_CALL2(OABI_GETTIMEOFDAY, raw, 0)) < 0) {
        return -1;
    }
    if (now != 0) {
        now->tv_sec = raw[0];
        now->tv_usec = raw[1];
    }
    return 0;
}

int _getpid(void) {
    return (int)OABI_CALL0(OABI_GETPID);
}

int _kill(int pid, int signal) {
    return (int)result(OABI_CALL2(OABI_KILL, pid, signal));
}

/* pread as lseek, read and lseek back (no threads share the offset): the kernel's pread takes a
 * 64-bit offset, which the old ABI and an EABI-minded emulator pass in different registers. */
ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    const off_t was = _lseek(fd, 0, SEEK_CUR);
    if (was < 0 || _lseek(fd, offset, SEEK_SET) < 0) {
        return -1;
    }
    const int got = _read(fd, buffer, count);
    const int error = errno;
    _lseek(fd, was, SEEK_SET);
    errno = error;
    return got;
}

int chdir(const char* path) {
    return (int)result(OABI_CALL1(OABI_CHDIR, path));
}

int _execve(const char* path, char* const argv[], char* const envp[]) {
    exec_tried = 1;
    /* Ignored and blocked signals would stay so in the new program; from the handler of an
     * ending signal the caught one is blocked. */
    set_signal(LINUX_SIGINT, LINUX_SIG_DFL);
    set_signal(LINUX_SIGTERM, LINUX_SIG_DFL);
    const unsigned long no_signals[LINUX_SIGNALS / 32] = {0};
    OABI_CALL4(OABI_RT_SIGPROCMASK, LINUX_SIG_SETMASK, no_signals, 0, sizeof no_signals);
    return (int)result(OABI_CALL3(OABI_EXECVE, path, argv, envp));
}

int execve(const char* path, char* const argv[], char* const envp[]) {
    return _execve(path, argv, envp);
}

/* execl with the process's environment; up to 15 arguments. */
int execl(const char* path, const char* argument, ...) {
    enum { kMaxArguments = 16 };
    char* argv[kMaxArguments];
    int count = 0;
    argv[count++] = (char*)argument;
    va_list arguments;
    va_start(arguments, argument);
    while (argv[count - 1] != 0) {
        if (count == kMaxArguments) {
            va_end(arguments);
            errno = E2BIG;
            return -1;
        }
        argv[count++] = va_arg(arguments, char*);
    }
    va_end(arguments);
    return _execve(path, argv, environ);
}

int ioctl(int fd, unsigned long request, void* argument) {
    return (int)result(OABI_CALL3(OABI_IOCTL, fd, request, argument));
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, long offset) {
    if (offset % 4096 != 0) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    const long value =
        OABI_CALL6(OABI_MMAP2, address, length, protection, flags, fd, offset / 4096);
    if (OABI_FAILED(value)) {
        errno = newlib_errno(-value);
        return MAP_FAILED;
    }
    return (void*)value;
}

int munmap(void* address, size_t length) {
    return (int)result(OABI_CALL2(OABI_MUNMAP, address, length));
}

void gp2x_exec_menu(void) {
    chdir(kMenuDirectory);
    execl(kMenuProgram, kMenuProgram, (char*)0);
}

/* Every way out of the program comes here: main's return and exit(), abort() through its
 * signal. Unless the demo's own end has tried it already, the console gets its menu back. */
__attribute__((noreturn)) void _exit(int status) {
    if (!exec_tried) {
        gp2x_exec_menu();
    }
    for (;;) {
        OABI_CALL1(OABI_EXIT, status);
    }
}

/* A signal that would end the program (a crash, abort(), a hang-up, an alarm, a broken pipe,
 * one of the user's): the console gets its menu instead. */
static void ending_signal(int signal) {
    gp2x_exec_menu();
    OABI_CALL1(OABI_EXIT, 128 + signal);
}

/* Whether a signal left at its default ends the process: all do but these, which are ignored
 * or stop it; SIGKILL cannot be caught, and SIGINT and SIGTERM are ignored on purpose. */
static int ends_the_process(int signal) {
    switch (signal) {
        case LINUX_SIGINT:
        case LINUX_SIGKILL:
        case LINUX_SIGTERM:
        case LINUX_SIGCHLD:
        case LINUX_SIGCONT:
        case LINUX_SIGSTOP:
        case LINUX_SIGTSTP:
        case LINUX_SIGTTIN:
        case LINUX_SIGTTOU:
        case LINUX_SIGURG:
        case LINUX_SIGWINCH:
            return 0;
        default:
            return 1;
    }
}

void gp2x_guard_signals(void) {
    set_signal(LINUX_SIGINT, LINUX_SIG_IGN);
    set_signal(LINUX_SIGTERM, LINUX_SIG_IGN);
    for (int signal = 1; signal <= LINUX_SIGNALS; ++signal) {
        if (ends_the_process(signal)) {
            set_signal(signal, ending_signal);
        }
    }
}
