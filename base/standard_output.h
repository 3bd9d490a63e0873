#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

// Ends what a program printed on standard output (its help, its version): flushes it and returns
// the status to end with, 0, or 1 when it could not be written (a full disk, /dev/full, no
// standard output at all), said in one line on standard error: "PROGRAM: cannot write WHAT:
// REASON".
inline int finish_standard_output(const char* program, const char* what) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return 0;
    }
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program, what, std::strerror(errno));
    return 1;
}
