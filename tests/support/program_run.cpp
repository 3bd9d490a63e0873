/*
 * Runs a program as a child process and returns its output and how it ended. run_program makes the
 * channels and forks; in the child, start_child sets up streams, limits, folder and environment
 * and then becomes the program, while in the parent collect drains both streams. The child is
 * waited for only after they close, because a child blocked on a full pipe would never end if the
 * parent waited first.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Runs in the child and never returns: either execvp replaces the process or _exit ends it,
// without running the exit handlers or flushing the stdio buffers copied from the parent.
[[noreturn]] void start_child(const std::vector<std::string>& argv, const RunSetup& setup, int out,
                              int err) {
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out);
    close(err);
    if (setup.stdout_closed) {
        close(STDOUT_FILENO);
    } else if (!setup.stdout_file.empty()) {
        // Opened before the chdir below, so a relative name is looked up from the parent's working
        // folder. Without O_CREAT the file must exist, and without O_TRUNC its old content is not
        // cut off.
        const int file = open(setup.stdout_file.c_str(), O_WRONLY);
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    if (setup.file_size_limit > 0) {
        // SIGXFSZ at its default, as a shell leaves it: a write past the limit ends a program
        // that does not see to it itself.
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                           static_cast<rlim_t>(setup.file_size_limit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Status 126 means the folder could not be entered and 127 that the program could not be
    // started, much as shells use them.
    if (chdir(setup.folder.c_str()) != 0) {
        _exit(126);
    }
    // Set before execvp, so a PATH given here also decides where argv[0] is found.
    for (const auto& [name, value] : setup.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Reads both streams until both are closed.
void collect(int out, int err, RunResult& result) {
    pollfd streams[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open_streams = 2;
    while (open_streams > 0) {
        // A failed poll, such as one interrupted by a signal, is tried again.
        if (poll(streams, 2, -1) < 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a closed writer may show only as POLLHUP, and the
            // read must still run to see the end.
            if (streams[i].fd >= 0 && streams[i].revents != 0) {
                char buffer[65536];
                const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    texts[i]->append(buffer, static_cast<std::size_t>(n));
                } else {  // end of a pipe, or EIO from a terminal whose last user left
                    // poll skips entries with a negative descriptor, so the closed stream no
                    // longer wakes the loop while the other is read.
                    streams[i].fd = -1;
                    --open_streams;
                }
            }
        }
    }
}

}  // namespace

RunResult run_program(const std::vector<std::string>& argv, const RunSetup& setup) {
    int out[2], err[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    if (setup.stderr_on_terminal) {
        if (openpty(&err[0], &err[1], nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("cannot open a pseudo-terminal");
        }
    } else if (pipe(err) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        close(err[0]);
        start_child(argv, setup, out[1], err[1]);
    }
    // The parent has to give up its own copies of the write ends, or the reads would never come to
    // an end and collect would wait forever.
    close(out[1]);
    close(err[1]);
    RunResult result;
    collect(out[0], err[0], result);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Just one of the two fields is set: a normal exit leaves signal at 0, and a death by signal
    // leaves status at -1.
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

// This is the maximum over all children waited for so far, not a sum, so a small run after a
// larger one does not lower it.
long children_peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}
