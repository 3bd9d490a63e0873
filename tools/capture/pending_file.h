#pragma once

#include <optional>
#include <string>

#include "tools/capture/output_target.h"

// An output being written. A file is written as an unnamed file in its folder and linked under
// its name only once it is whole, so a failed, interrupted or killed capture leaves nothing
// behind. Where the file system cannot make unnamed files, a hidden temporary name beside it is
// used instead and removed on failure or interrupt (not after SIGKILL). A device or FIFO is
// written directly.
class PendingFile {
  public:
    // The output the user names, after following its symlinks to what it really is.
    static std::optional<PendingFile> for_output(const std::string& name, std::string& error);
    // A scratch file that never has a name anywhere; messages call it shown_name.
    static std::optional<PendingFile> scratch(const std::string& shown_name, std::string& error);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    ~PendingFile();

    // Where to write the file. It names the same file in this process, in forked copies of it,
    // and in a program started with descriptor() kept open under the same number.
    const std::string& path() const { return path_; }
    // The open descriptor that path() goes through, or -1 when path() is a name on disk.
    int descriptor() const { return fd_; }
    // The name the user knows it by, for messages.
    const std::string& shown_name() const { return shown_name_; }
    // Puts the finished file under its own name (nothing to do for a device or a scratch file).
    bool commit(std::string& error);

  private:
    PendingFile() = default;
    static std::optional<PendingFile> for_target(const OutputTarget& target, std::string& error);
    void discard();
    bool link_into_place(std::string& error);

    int fd_ = -1;
    std::string path_;
    std::string final_path_;  // empty when there is nothing to commit
    std::string shown_name_;
    bool named_temp_ = false;  // path_ is a temporary name on disk
};

// Removes every temporary name still on disk; safe to call from a signal handler.
void remove_pending_files();
