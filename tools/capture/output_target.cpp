#include "tools/capture/output_target.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The kernel's own limit on symlinks followed in one lookup.
constexpr int kMaxLinks = 40;

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name with every symlink in its last component followed; errno set on failure.
std::optional<std::string> follow_links(std::string path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;  // not there yet, or not a link: this is where the output goes
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : folder_of(path) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

// The name as an absolute path with its folder's links resolved, for comparing two outputs.
std::string absolute_name(const std::string& name) {
    const auto followed = follow_links(name);
    const std::string path = followed ? *followed : name;
    char folder[PATH_MAX];
    if (realpath(folder_of(path).c_str(), folder) == nullptr) {
        return path;
    }
    const auto slash = path.find_last_of('/');
    return std::string(folder) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::optional<OutputTarget> find_output_target(const std::string& name, std::string& error) {
    const auto reason = [&](int number) {
        error = "cannot write " + name + ": " + std::strerror(number);
        return std::nullopt;
    };
    const auto path = follow_links(name);
    if (!path) {
        return reason(errno);
    }
    OutputTarget target{name, *path, folder_of(*path), OutputTarget::Kind::File};
    struct stat info {};
    if (stat(path->c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return reason(EISDIR);
        }
        if (!S_ISREG(info.st_mode)) {
            target.kind = OutputTarget::Kind::Direct;
            return access(path->c_str(), W_OK) == 0 ? std::optional(target) : reason(errno);
        }
    } else if (errno != ENOENT) {
        return reason(errno);
    }
    // A new file is made in the folder and renamed over the old one, so the folder must take it.
    struct stat folder {};
    if (stat(target.folder.c_str(), &folder) != 0) {
        return reason(errno);
    }
    if (!S_ISDIR(folder.st_mode)) {
        return reason(ENOTDIR);
    }
    if (access(target.folder.c_str(), W_OK | X_OK) != 0) {
        return reason(errno);
    }
    return target;
}

bool same_output(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    return absolute_name(a) == absolute_name(b);
}
