// The search for the data folder, apart from the folder's setting so that a build without a
// file system to search (the web page, the console) leaves it out.
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "base/data_folder.h"  // the search's own declarations live with the folder's setting

namespace {

// The folder of the running program, whatever folder or link it was started from.
std::filesystem::path program_folder() {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? std::filesystem::path() : program.parent_path();
}

// A folder as the "cannot find" line names it: whole, so the user sees where it was looked for.
std::string shown_whole(const std::string& folder) {
    std::error_code failure;
    const std::filesystem::path whole = std::filesystem::absolute(folder, failure);
    return failure ? folder : whole.lexically_normal().string();
}

}  // namespace

std::vector<std::string> data_folder_candidates(const char* from_environment,
                                                const std::filesystem::path& program_folder) {
    std::vector<std::string> candidates;
    if (from_environment != nullptr && *from_environment != '\0') {
        candidates.emplace_back(from_environment);
    }
    if (!program_folder.empty()) {
        candidates.push_back((program_folder / "data").lexically_normal().string());
        candidates.push_back(
            (program_folder / ZENTROVA_DATA_FROM_PROGRAM).lexically_normal().string());
    }
    candidates.emplace_back("data");
    return candidates;
}

std::optional<std::string> first_existing_folder(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates) {
        std::error_code failure;
        if (std::filesystem::is_directory(folder, failure)) {
            return folder;
        }
    }
    return std::nullopt;
}

bool find_data_folder(const char* program) {
    const std::vector<std::string> candidates =
        data_folder_candidates(std::getenv("ZENTROVA_DATA"), program_folder());
    if (const auto found = first_existing_folder(candidates)) {
        use_data_folder(*found);
        return true;
    }
    std::string tried;
    for (const std::string& folder : candidates) {
        tried += (tried.empty() ? "" : ", ") + shown_whole(folder);
    }
    std::fprintf(stderr,
                 "%s: cannot find the data folder: none of %s is a folder; set ZENTROVA_DATA "
                 "to the folder that holds it\n",
                 program, tried.c_str());
    return false;
}
