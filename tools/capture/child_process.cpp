#include "tools/capture/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sstream>

#include "tools/capture/interrupt_cleanup.h"

extern char** environ;

namespace {

// A larger pipe lets the program take whole frames at a time.
constexpr int kPipeBytes = 1 << 20;

std::string exit_reason(int status) {
    if (WIFSIGNALED(status)) {
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

pid_t wait_for(pid_t pid, int& status) {
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited;
}

// Waits for a started program to end. It is forgotten by the interrupt handler before it is
// reaped, so the handler can never signal a process that has taken over its id.
pid_t wait_for_program(pid_t pid, int& status) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    set_program_to_end_on_interrupt(-1);
    return wait_for(pid, status);
}

}  // namespace

std::optional<std::string> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool run_forked(const std::function<std::string()>& task, std::string& error) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    std::fflush(nullptr);  // nothing buffered may be written twice
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start a process: ") + std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (pid == 0) {
        close(report[0]);
        const std::string reason = task();
        [[maybe_unused]] const ssize_t sent = ::write(report[1], reason.data(), reason.size());
        _exit(reason.empty() ? 0 : 1);
    }
    close(report[1]);
    std::string reason;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            reason.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(report[0]);
    int status = 0;
    if (wait_for(pid, status) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = reason.empty() ? "the helper process failed: " + exit_reason(status) : reason;
        return false;
    }
    return true;
}

PipedProgram::~PipedProgram() {
    stop();
}

bool PipedProgram::start(const std::vector<std::string>& arguments, std::string& error) {
    name_ = arguments.front();
    int pipe_ends[2];
    errors_ = std::tmpfile();
    if (errors_ == nullptr || pipe2(pipe_ends, O_CLOEXEC) != 0) {
        error = std::string("cannot set up ") + name_ + ": " + std::strerror(errno);
        return false;
    }
    fcntl(pipe_ends[1], F_SETPIPE_SZ, kPipeBytes);  // a smaller pipe only costs speed

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipe_ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, fileno(errors_), STDERR_FILENO);
    // This process ignores SIGPIPE to see a closed pipe as an error; the program must not.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int failed = posix_spawnp(&pid_, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    close(pipe_ends[0]);
    if (failed != 0) {
        close(pipe_ends[1]);
        pid_ = -1;
        error = "cannot run " + name_ + ": " + std::strerror(failed);
        return false;
    }
    input_ = pipe_ends[1];
    set_program_to_end_on_interrupt(pid_);
    return true;
}

bool PipedProgram::write(const void* data, std::size_t size, std::string& error) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(input_, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = name_ + " stopped reading its input (" + std::strerror(errno) + ")";
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool PipedProgram::finish(std::string& error) {
    close(input_);
    input_ = -1;
    int status = 0;
    const pid_t waited = wait_for_program(pid_, status);
    pid_ = -1;
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = name_ + " failed (" + exit_reason(status) + ")";
        return false;
    }
    return true;
}

std::string PipedProgram::error_tail(int lines) const {
    if (errors_ == nullptr) {
        return {};
    }
    std::rewind(errors_);
    std::deque<std::string> last;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, errors_) != nullptr) {
        last.emplace_back(buffer);
        if (static_cast<int>(last.size()) > lines) {
            last.pop_front();
        }
    }
    std::string tail;
    for (const std::string& line : last) {
        tail += "  " + line;
        if (tail.back() != '\n') {
            tail += '\n';
        }
    }
    return tail;
}

// Ends a program that is still running, as after a failure of this process's own.
void PipedProgram::stop() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        wait_for_program(pid_, status);
        pid_ = -1;
    }
    if (errors_ != nullptr) {
        std::fclose(errors_);
        errors_ = nullptr;
    }
}
