#include "tools/capture/pending_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Temporary names on disk, in plain arrays so that a signal handler can remove them. Frames are
// written from several threads, so a slot is claimed atomically and published once filled.
constexpr std::size_t kMaxPending = 64;
constexpr std::size_t kMaxPath = 4096;
enum SlotState : int { kFree, kFilling, kInUse };
std::array<std::atomic<int>, kMaxPending> slot_states{};
std::array<std::array<char, kMaxPath>, kMaxPending> pending_paths{};

void remember(const std::string& path) {
    if (path.size() >= kMaxPath) {
        return;
    }
    for (std::size_t i = 0; i < kMaxPending; ++i) {
        int expected = kFree;
        if (slot_states[i].compare_exchange_strong(expected, kFilling)) {
            std::memcpy(pending_paths[i].data(), path.c_str(), path.size() + 1);
            slot_states[i].store(kInUse);
            return;
        }
    }
}

void forget(const std::string& path) {
    for (std::size_t i = 0; i < kMaxPending; ++i) {
        if (slot_states[i].load() == kInUse && path == pending_paths[i].data()) {
            slot_states[i].store(kFree);
            return;
        }
    }
}

// A hidden name beside the output, unique to this process: ".name.PID-N.part".
std::string temp_name_beside(const std::string& final_path) {
    static std::atomic<unsigned> counter{0};
    const auto slash = final_path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : final_path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? final_path : final_path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) +
           ".part";
}

std::string descriptor_path(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// New files get the usual permissions (O_TMPFILE and a 0666 create both honour the umask).
constexpr mode_t kFileMode = 0666;

}  // namespace

std::optional<PendingFile> PendingFile::for_output(const std::string& name, std::string& error) {
    const auto target = find_output_target(name, error);
    return target ? for_target(*target, error) : std::nullopt;
}

std::optional<PendingFile> PendingFile::for_target(const OutputTarget& target, std::string& error) {
    PendingFile file;
    file.shown_name_ = target.shown_name;
    if (target.kind == OutputTarget::Kind::Direct) {
        file.path_ = target.path;
        return file;
    }
    file.final_path_ = target.path;
    file.fd_ = open(target.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kFileMode);
    if (file.fd_ >= 0) {
        file.path_ = descriptor_path(file.fd_);
        // Writing it and linking it into place both go through /proc.
        if (access(file.path_.c_str(), W_OK) == 0) {
            return file;
        }
        close(file.fd_);
        file.fd_ = -1;
        file.path_.clear();
        errno = EOPNOTSUPP;
    }
    // File systems without unnamed files refuse with one of these; anything else is a real error.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = "cannot write " + target.shown_name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = temp_name_beside(target.path);
        remember(temp);  // before it exists, so an interrupt cannot miss it
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        if (fd >= 0) {
            close(fd);
            file.path_ = temp;
            file.named_temp_ = true;
            return file;
        }
        forget(temp);
        if (errno != EEXIST) {
            break;
        }
    }
    error = "cannot write " + target.shown_name + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<PendingFile> PendingFile::scratch(const std::string& shown_name, std::string& error) {
    PendingFile file;
    file.shown_name_ = shown_name;
    file.fd_ = memfd_create("zentrova-capture-scratch", MFD_CLOEXEC);
    if (file.fd_ < 0) {
        // Without anonymous memory files: an unnamed file in the temporary folder.
        const char* folder = std::getenv("TMPDIR");
        const std::string where = folder != nullptr && *folder != '\0' ? folder : "/tmp";
        file.fd_ = open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (file.fd_ < 0) {
            error = "cannot make a scratch file in " + where + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    file.path_ = descriptor_path(file.fd_);
    return file;
}

PendingFile::PendingFile(PendingFile&& other) noexcept : PendingFile() {
    *this = std::move(other);
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        discard();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        final_path_ = std::move(other.final_path_);
        shown_name_ = std::move(other.shown_name_);
        named_temp_ = other.named_temp_;
        other.fd_ = -1;
        other.named_temp_ = false;
        other.path_.clear();
    }
    return *this;
}

PendingFile::~PendingFile() {
    discard();
}

void PendingFile::discard() {
    if (named_temp_) {
        unlink(path_.c_str());
        forget(path_);
        named_temp_ = false;
    }
    if (fd_ >= 0) {
        close(fd_);  // an unnamed file that was never linked vanishes here
        fd_ = -1;
    }
}

bool PendingFile::link_into_place(std::string& error) {
    // Straight to its name when that is free; otherwise under a temporary name first, so that
    // rename can replace the old file in one step.
    if (linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, final_path_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    int failure = errno;
    if (failure == EEXIST) {
        const std::string temp = temp_name_beside(final_path_);
        remember(temp);
        if (linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (std::rename(temp.c_str(), final_path_.c_str()) == 0) {
                forget(temp);
                return true;
            }
            failure = errno;
            unlink(temp.c_str());
        } else {
            failure = errno;
        }
        forget(temp);
    }
    error = "cannot write " + shown_name_ + ": " + std::strerror(failure);
    return false;
}

bool PendingFile::commit(std::string& error) {
    if (final_path_.empty()) {
        return true;
    }
    if (named_temp_) {
        if (std::rename(path_.c_str(), final_path_.c_str()) != 0) {
            error = "cannot write " + shown_name_ + ": " + std::strerror(errno);
            return false;
        }
        forget(path_);
        named_temp_ = false;
    } else if (!link_into_place(error)) {
        return false;
    }
    final_path_.clear();
    discard();
    return true;
}

void remove_pending_files() {
    for (std::size_t i = 0; i < kMaxPending; ++i) {
        if (slot_states[i].load() == kInUse) {
            unlink(pending_paths[i].data());
        }
    }
}
