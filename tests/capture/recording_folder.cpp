/*
 * Gives each test its own folder holding the module under data, runs the capture tool there and
 * lists what the run left behind.
 */
#include "tests/capture/recording_folder.h"

#include <algorithm>
#include <utility>

RecordingFolder::RecordingFolder() {
    std::filesystem::create_directory(folder_ / "data");
    write_click_module(folder_ / "data" / "zentrova.xm", module_);
}

RunResult RecordingFolder::capture(const std::vector<std::string>& arguments,
                                   RunSetup setup) const {
    return run_capture(path(), arguments, std::move(setup));
}

std::vector<std::string> RecordingFolder::files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path())) {
        if (entry.path().filename() != "data") {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no set order, so sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string last_line(const std::string& text) {
    std::string trimmed = text;
    // Line ends are trimmed first, or the result would be empty. A carriage return also starts a
    // line: "10%\r20%\n" gives "20%".
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) {
        trimmed.pop_back();
    }
    const auto start = trimmed.find_last_of("\r\n");
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}
