#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// How to run a program for a test.
struct RunSetup {
    std::filesystem::path folder = ".";  // its working folder
    // Variables set for it (PATH, TMPDIR, ...) on top of this process's own.
    std::vector<std::pair<std::string, std::string>> environment;
    bool stderr_on_terminal = false;  // give it a pseudo-terminal as stderr instead of a pipe
    std::string stdout_file;     // open this (which must exist) as its stdout instead of a pipe
    bool stdout_closed = false;  // start it with no stdout at all
    long file_size_limit = 0;    // the largest file it may write, in bytes (0: no limit)
};

struct RunResult {
    int status = -1;  // exit status, or -1 when a signal ended it
    int signal = 0;   // the signal that ended it, or 0
    std::string out;
    std::string err;
};

// Runs argv[0] (a path, or a name looked up on PATH) with these arguments and an empty standard
// input, and collects what it prints.
RunResult run_program(const std::vector<std::string>& argv, const RunSetup& setup = {});

// The largest resident size, in kB, that any finished child of this process reached.
long children_peak_kb();
