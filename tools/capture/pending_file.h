#pragma once

#include <optional>
#include <string>

// An output written under a temporary name and renamed to its own name only once it is whole,
// so a failed or interrupted capture leaves no partial file behind.
class PendingFile {
  public:
    // Reserves a hidden temporary file in the same folder as final_path (so the rename cannot
    // cross file systems). Fails with a reason when that folder cannot be written.
    static std::optional<PendingFile> beside(const std::string& final_path, std::string& error);
    // Reserves a scratch file in the system's temporary folder; it is never kept.
    static std::optional<PendingFile> scratch(const std::string& suffix, std::string& error);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    ~PendingFile();

    const std::string& path() const { return temp_path_; }
    // Moves the finished file to its own name.
    bool commit(std::string& error);

  private:
    PendingFile(std::string temp_path, std::string final_path);
    void discard();

    std::string temp_path_;
    std::string final_path_;
};

// Removes every pending file that still exists; safe to call from a signal handler.
void remove_pending_files();
