#ifndef ZENTROVA_GP2X_LINUX_CALLS_H
#define ZENTROVA_GP2X_LINUX_CALLS_H

/* The console's system calls that newlib has no function for, with Linux's own constants, for
 * the console platform (platform/gp2x*.cpp). Everything else (open, read, write, close,
 * gettimeofday, chdir, execl, ...) is the C library's, through the runtime's stubs
 * (newlib_stubs.c). */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ioctl(2) as Linux takes it: the request's argument is one word (a value or a pointer). */
int ioctl(int fd, unsigned long request, void* argument);

#define PROT_READ 1
#define PROT_WRITE 2
#define MAP_SHARED 1
#define MAP_FAILED ((void*)-1)

/* mmap(2) from the start of a file (mmap2 with offset 0). */
void* mmap(void* address, size_t length, int protection, int flags, int fd, long offset);
int munmap(void* address, size_t length);

#ifdef __cplusplus
}
#endif

#endif
