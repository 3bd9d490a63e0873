#pragma once

#include <sys/types.h>

// On SIGINT, SIGTERM or SIGHUP: ends the encoder (if one is registered), removes every pending
// output file, then lets the signal end the process as it would have.
void install_interrupt_cleanup();

// The program to end at once on an interrupt, so it cannot go on writing a removed file; -1 for
// none.
void set_program_to_end_on_interrupt(pid_t pid);
