/*
 * Gives a test its own temporary folder with a data subfolder, and points capture runs at it. The
 * constructor makes the folder, capture() runs the tool with it as the run's folder, files() lists
 * what lies beside the data, and the destructor removes the lot.
 */
#include "tests/recording/recording_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>

RecordingFolder::RecordingFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zentrova-recording-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temp folder");
    }
    path_ = pattern;
    std::filesystem::create_directory(path_ / "data");
    write_click_module(path_ / "data" / "zentrova.xm", module_);
}

RecordingFolder::~RecordingFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal there instead of throwing from the
    // destructor.
    std::filesystem::remove_all(path_, ignored);
}

RunResult RecordingFolder::capture(const std::vector<std::string>& arguments,
                                   RunSetup setup) const {
    std::vector<std::string> argv = {capture_tool()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    setup.folder = path_;
    return run_program(argv, setup);
}

std::vector<std::string> RecordingFolder::files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        if (entry.path().filename() != "data") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string last_line(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) {
        trimmed.pop_back();
    }
    // A carriage return also starts a new line: "10%\r20%\n" gives "20%".
    const auto start = trimmed.find_last_of("\r\n");
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}
