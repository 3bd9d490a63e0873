#include "tools/capture/pending_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// The temporary names still on disk, kept as plain arrays so that a signal handler can remove
// them. A capture has at most three pending files at once.
constexpr std::size_t kMaxPending = 8;
constexpr std::size_t kMaxPath = 4096;
std::array<std::array<char, kMaxPath>, kMaxPending> pending_paths{};

void remember(const std::string& path) {
    for (auto& slot : pending_paths) {
        if (slot[0] == '\0' && path.size() < kMaxPath) {
            std::memcpy(slot.data(), path.c_str(), path.size() + 1);
            return;
        }
    }
}

void forget(const std::string& path) {
    for (auto& slot : pending_paths) {
        if (path == slot.data()) {
            slot[0] = '\0';
        }
    }
}

// mkstemps makes the file readable by its owner only; an output gets the usual permissions.
void use_default_permissions(int fd) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

std::optional<std::string> make_temp(std::string pattern, int suffix_length, std::string& error,
                                     const std::string& shown_name) {
    const int fd = mkstemps(pattern.data(), suffix_length);
    if (fd < 0) {
        error = "cannot write " + shown_name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    use_default_permissions(fd);
    close(fd);
    remember(pattern);
    return pattern;
}

}  // namespace

std::optional<PendingFile> PendingFile::beside(const std::string& final_path, std::string& error) {
    const std::filesystem::path target(final_path);
    const std::filesystem::path folder = target.parent_path();
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX.part";
    const std::string pattern = (folder / name).string();
    const auto temp = make_temp(pattern, 5, error, final_path);
    if (!temp) {
        return std::nullopt;
    }
    return PendingFile(*temp, final_path);
}

std::optional<PendingFile> PendingFile::scratch(const std::string& suffix, std::string& error) {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / ("zentrova-capture-XXXXXX" + suffix)).string();
    const auto temp = make_temp(pattern, static_cast<int>(suffix.size()), error, pattern);
    if (!temp) {
        return std::nullopt;
    }
    return PendingFile(*temp, {});
}

PendingFile::PendingFile(std::string temp_path, std::string final_path)
    : temp_path_(std::move(temp_path)), final_path_(std::move(final_path)) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : temp_path_(std::move(other.temp_path_)), final_path_(std::move(other.final_path_)) {
    other.temp_path_.clear();
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        discard();
        temp_path_ = std::move(other.temp_path_);
        final_path_ = std::move(other.final_path_);
        other.temp_path_.clear();
    }
    return *this;
}

PendingFile::~PendingFile() {
    discard();
}

void PendingFile::discard() {
    if (!temp_path_.empty()) {
        std::remove(temp_path_.c_str());
        forget(temp_path_);
        temp_path_.clear();
    }
}

bool PendingFile::commit(std::string& error) {
    if (std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
        error = "cannot write " + final_path_ + ": " + std::strerror(errno);
        return false;
    }
    forget(temp_path_);
    temp_path_.clear();
    return true;
}

void remove_pending_files() {
    for (auto& slot : pending_paths) {
        if (slot[0] != '\0') {
            unlink(slot.data());
        }
    }
}
