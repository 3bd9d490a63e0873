#pragma once

#include <sys/types.h>

// On SIGINT, SIGTERM, SIGHUP or SIGQUIT: ends the child processes that are registered, removes
// every temporary name still on disk, then lets the signal end the process as it would have.
void install_interrupt_cleanup();

// The signals install_interrupt_cleanup handles, for a child to set back to their defaults.
void restore_default_signals();

// A child process to end at once on an interrupt, so it cannot go on writing; forgotten again
// before it is reaped, so its id is never signalled after it has been reused.
void end_child_on_interrupt(pid_t pid);
void forget_child(pid_t pid);

// Makes the calling child process die with SIGKILL when the process that started it ends, however
// that ends (SIGKILL included). Returns false if that process has already gone. Async-signal-safe,
// for use between fork and exec.
bool die_with_parent(pid_t parent);
