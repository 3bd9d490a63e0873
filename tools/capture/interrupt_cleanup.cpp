#include "tools/capture/interrupt_cleanup.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "tools/capture/pending_file.h"

namespace {

// The music process and the encoder; at most one of each runs at a time.
constexpr std::size_t kMaxChildren = 4;
std::array<std::atomic<pid_t>, kMaxChildren> children{};

constexpr std::array<int, 4> kHandledSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Only async-signal-safe calls here. Each child is killed and reaped before the temporary names
// go, so none of them can make a name again after it was removed.
void clean_up_and_reraise(int signal_number) {
    const int saved_errno = errno;
    for (auto& child : children) {
        const pid_t pid = child.exchange(0);
        if (pid > 0) {
            kill(pid, SIGKILL);
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    remove_pending_files();
    signal(signal_number, SIG_DFL);
    errno = saved_errno;
    raise(signal_number);
}

}  // namespace

void install_interrupt_cleanup() {
    for (const int signal_number : kHandledSignals) {
        signal(signal_number, clean_up_and_reraise);
    }
}

void restore_default_signals() {
    for (const int signal_number : kHandledSignals) {
        signal(signal_number, SIG_DFL);
    }
    signal(SIGPIPE, SIG_DFL);
}

void end_child_on_interrupt(pid_t pid) {
    for (auto& child : children) {
        pid_t expected = 0;
        if (child.compare_exchange_strong(expected, pid)) {
            return;
        }
    }
}

void forget_child(pid_t pid) {
    for (auto& child : children) {
        pid_t expected = pid;
        child.compare_exchange_strong(expected, 0);
    }
}

bool die_with_parent(pid_t parent) {
    return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == parent;
}
