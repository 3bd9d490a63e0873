#include "tools/capture/interrupt_cleanup.h"

#include <signal.h>

#include "tools/capture/pending_file.h"

namespace {

volatile sig_atomic_t program_to_end = -1;

// Only async-signal-safe calls here: kill, unlink (inside remove_pending_files), signal, raise.
void clean_up_and_reraise(int signal_number) {
    if (program_to_end > 0) {
        kill(static_cast<pid_t>(program_to_end), SIGKILL);
    }
    remove_pending_files();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

}  // namespace

void install_interrupt_cleanup() {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        signal(signal_number, clean_up_and_reraise);
    }
}

void set_program_to_end_on_interrupt(pid_t pid) {
    program_to_end = pid;
}
