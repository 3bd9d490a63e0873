#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The full path of an executable program found on PATH, or nothing.
std::optional<std::string> find_program(const std::string& name);

// Runs task in a forked copy of this process and waits for it. Nothing the copy does to its
// memory reaches this process, and its crash is reported here as error. The copy dies with this
// process. task returns an
// empty string on success or a one-line reason, which becomes error here.
bool run_forked(const std::function<std::string()>& task, std::string& error);

// A program started with an argument list (no shell) whose standard input is a pipe from this
// process. It dies with this process, and an interrupt ends it first (see interrupt_cleanup.h). Its
// standard error is kept in an unnamed file so that it cannot block on a full pipe; its last lines
// explain a failure.
class PipedProgram {
  public:
    PipedProgram() = default;
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // arguments[0] is the program's full path. The kept descriptors stay open in it under their
    // own numbers.
    bool start(const std::vector<std::string>& arguments, const std::vector<int>& kept_descriptors,
               std::string& error);
    // Writes all of data to the program's standard input.
    bool write(const void* data, std::size_t size, std::string& error);
    // Closes its standard input and waits for it to end; false unless it exits with status 0.
    bool finish(std::string& error);
    // Its standard error's last lines, each indented, for a failure report.
    std::string error_tail(int lines) const;

  private:
    void stop();

    pid_t pid_ = -1;
    int input_ = -1;
    std::FILE* errors_ = nullptr;
    std::string name_;
};
