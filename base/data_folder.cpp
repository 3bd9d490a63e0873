/*
 * Keeps the folder name in one process-wide string that reads and changes share.
 */
#include "base/data_folder.h"

#include <utility>

namespace {

std::string& chosen_folder() {
    static std::string folder = "data";
    return folder;
}

}  // namespace

// A reference kept by the caller shows later changes too.
const std::string& data_folder() {
    return chosen_folder();
}

void use_data_folder(std::string folder) {
    chosen_folder() = std::move(folder);
}
