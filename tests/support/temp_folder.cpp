/*
 * Makes a uniquely named folder on construction and removes it on destruction, unless it is to be
 * kept.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <stdexcept>

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zentrova-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temp folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (keep_) {
        std::fprintf(stderr, "kept %s\n", path_.c_str());
        return;
    }
    std::error_code ignored;
    // The error code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}
