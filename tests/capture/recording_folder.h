#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/capture/xm_fixture.h"
#include "tests/support/capture_run.h"
#include "tests/support/temp_folder.h"

// A fresh working folder for the capture tool, with the click module as data/zentrova.xm (and
// no pictures, which the tool only warns about). Removed again at the end of the test.
class RecordingFolder {
  public:
    RecordingFolder();

    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }
    const ClickModule& module() const { return module_; }

    // Runs the capture tool in this folder, as a user would from the project root.
    RunResult capture(const std::vector<std::string>& arguments, RunSetup setup = {}) const;

    // Every file name in the folder (not data/), sorted.
    std::vector<std::string> files() const;

  private:
    TempFolder folder_;
    ClickModule module_;
};

// The last line a run printed on stderr.
std::string last_line(const std::string& text);
