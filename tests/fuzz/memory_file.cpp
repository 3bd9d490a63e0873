/*
 * Copies the input into an anonymous memory file and names it through /proc/self/fd, so the path
 * works only while the object lives.
 */
#include "tests/fuzz/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

MemoryFile::MemoryFile(const std::uint8_t* data, std::size_t size)
    : fd_(memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (fd_ < 0) {
        std::abort();
    }
    // write may take fewer bytes than asked, so the loop goes on from done.
    for (std::size_t done = 0; done < size;) {
        const ssize_t wrote = write(fd_, data + done, size - done);
        if (wrote <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(wrote);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
    close(fd_);
}
