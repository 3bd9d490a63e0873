/* The marks a measured program leaves for bench/qemu_count_plugin.c: a system call that Linux
 * does not have, so that outside the plugin it does nothing but fail with ENOSYS. Shared by the
 * plugin (C) and the programs it measures (C++). */
#ifndef ZENTROVA_COUNT_MARKERS_H
#define ZENTROVA_COUNT_MARKERS_H

enum {
    kCountSyscall = 0x7a65,  // no Linux system call has this number
    kCountOwnCode = 1,       // arguments: first and end address of the program's own code
    kCountLibc = 2,          // arguments: first and end address of the C library's code
    kCountBegin = 3,         // a measured stretch starts
    kCountEnd = 4,           // arguments: layer number, demo time
};

#endif
