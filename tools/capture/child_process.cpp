#include "tools/capture/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sstream>

#include "tools/capture/interrupt_cleanup.h"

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

// Waits for a child to end. It is forgotten by the interrupt handler before it is reaped, so the
// handler can never signal a process that has taken over its id.
pid_t wait_for_child(pid_t pid, int& status) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    forget_child(pid);
    return wait_for(pid, status);
}

// Forks a child that dies with this process and is ended by an interrupt. The interrupt signals
// stay blocked across the fork, so the child never runs this process's cleanup; it starts with
// the default handlers. Nothing buffered may be written twice, so every stream is flushed first.
pid_t fork_child() {
    std::fflush(nullptr);
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        restore_default_signals();
        if (!die_with_parent(parent)) {
            _exit(1);
        }
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        return 0;
    }
    if (pid > 0) {
        end_child_on_interrupt(pid);
    }
    const int saved_errno = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = saved_errno;
    return pid;
}

// A file for a child's standard error that has no name anywhere.
std::FILE* unnamed_file() {
    const int fd = memfd_create("zentrova-capture-errors", MFD_CLOEXEC);
    if (fd < 0) {
        return std::tmpfile();
    }
    std::FILE* file = fdopen(fd, "w+");
    if (file == nullptr) {
        close(fd);
    }
    return file;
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
    const pid_t pid = fork_child();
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
    if (wait_for_child(pid, status) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = reason.empty() ? "the helper process failed: " + exit_reason(status) : reason;
        return false;
    }
    return true;
}

PipedProgram::~PipedProgram() {
    stop();
}

bool PipedProgram::start(const std::vector<std::string>& arguments,
                         const std::vector<int>& kept_descriptors, std::string& error) {
    name_ = arguments.front();
    int pipe_ends[2];
    int exec_report[2];
    errors_ = unnamed_file();
    if (errors_ == nullptr || pipe2(pipe_ends, O_CLOEXEC) != 0) {
        error = std::string("cannot set up ") + name_ + ": " + std::strerror(errno);
        return false;
    }
    if (pipe2(exec_report, O_CLOEXEC) != 0) {
        error = std::string("cannot set up ") + name_ + ": " + std::strerror(errno);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return false;
    }
    fcntl(pipe_ends[1], F_SETPIPE_SZ, kPipeBytes);  // a smaller pipe only costs speed

    // Everything the child needs is made before the fork: between fork and exec it may only make
    // async-signal-safe calls, since other threads may hold locks.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int null_output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int errors_fd = fileno(errors_);
    const pid_t pid = fork_child();
    if (pid == 0) {
        dup2(pipe_ends[0], STDIN_FILENO);
        dup2(null_output, STDOUT_FILENO);
        dup2(errors_fd, STDERR_FILENO);
        for (const int fd : kept_descriptors) {
            fcntl(fd, F_SETFD, 0);  // open under the same number in the program
        }
        execv(argv[0], argv.data());
        const int failure = errno;
        [[maybe_unused]] const ssize_t sent = ::write(exec_report[1], &failure, sizeof failure);
        _exit(127);
    }
    const int fork_failure = errno;
    close(pipe_ends[0]);
    close(exec_report[1]);
    if (null_output >= 0) {
        close(null_output);
    }
    int exec_failure = pid < 0 ? fork_failure : 0;
    if (pid > 0) {
        // The report pipe closes on a successful exec, or carries the reason it failed.
        while (read(exec_report[0], &exec_failure, sizeof exec_failure) < 0 && errno == EINTR) {
        }
    }
    close(exec_report[0]);
    if (exec_failure != 0) {
        close(pipe_ends[1]);
        if (pid > 0) {
            int status = 0;
            wait_for_child(pid, status);
        }
        error = "cannot run " + name_ + ": " + std::strerror(exec_failure);
        return false;
    }
    pid_ = pid;
    input_ = pipe_ends[1];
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
    const pid_t waited = wait_for_child(pid_, status);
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
        wait_for_child(pid_, status);
        pid_ = -1;
    }
    if (errors_ != nullptr) {
        std::fclose(errors_);
        errors_ = nullptr;
    }
}
