#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A fuzz input as a file the code under test can open by name, held in memory (memfd): the
// parsers take paths, and nothing is left on disk when a run is stopped.
class MemoryFile {
  public:
    MemoryFile(const std::uint8_t* data, std::size_t size);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    int fd_ = -1;
    std::string path_;
};
