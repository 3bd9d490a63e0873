#include "platform/desktop/signals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

volatile std::sig_atomic_t stop_signalled = 0;
bool stop_taken = false;

void note_stop(int) {
    stop_signalled = 1;
}

}  // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note_stop;
    sigemptyset(&action.sa_mask);
    // A second Ctrl-C gets the default action and ends the process at once, should the
    // shutdown ever hang.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool take_stop_signal() {
    if (stop_signalled == 0 || stop_taken) {
        return false;
    }
    stop_taken = true;
    return true;
}

}  // namespace platform
