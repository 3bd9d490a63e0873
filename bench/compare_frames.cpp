// zentrova-compare-frames DIR_A DIR_B: checks that two frame folders written by zentrova-capture
// hold the same frames, pixel for pixel. The PNG bytes may differ (compression settings); the
// decoded pixels may not. Prints each differing frame and exits 1 if there is any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/screen_format.h"
#include "tools/capture/png_frame_reader.h"

namespace {

namespace fs = std::filesystem;

// Looks only at the folder's top level and matches ".png" in lower case. Directory order is
// unspecified, so the sorted set is what keeps the report in name order.
std::set<std::string> png_names(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".png") {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zentrova-compare-frames DIR_A DIR_B\n");
        return 2;
    }
    const fs::path a = argv[1], b = argv[2];
    std::error_code failure;
    // With an error code passed in, a missing path gives false instead of throwing, so it ends in
    // the usage message too.
    if (!fs::is_directory(a, failure) || !fs::is_directory(b, failure)) {
        std::fprintf(stderr, "zentrova-compare-frames: both arguments must be folders\n");
        return 2;
    }
    const std::set<std::string> names_a = png_names(a), names_b = png_names(b);
    int differing = 0;
    for (const std::string& name : names_a) {
        if (names_b.count(name) == 0) {
            std::printf("%s: only in %s\n", name.c_str(), a.c_str());
            ++differing;
        }
    }
    for (const std::string& name : names_b) {
        if (names_a.count(name) == 0) {
            std::printf("%s: only in %s\n", name.c_str(), b.c_str());
            ++differing;
        }
    }
    std::size_t compared = 0;
    for (const std::string& name : names_a) {
        if (names_b.count(name) == 0) {
            continue;
        }
        std::string error_a, error_b;
        const auto frame_a = read_png_frame((a / name).string(), error_a);
        const auto frame_b = read_png_frame((b / name).string(), error_b);
        // Counted before the read results are checked, so an unreadable pair is also "compared". A
        // name found on one side only is not, so two such files alone give "0 frames compared, 2
        // differ".
        ++compared;
        if (!frame_a || !frame_b) {
            // If both reads fail, only the first folder's error is printed, and the pair adds one
            // to the count.
            std::printf("%s: %s\n", name.c_str(), (frame_a ? error_b : error_a).c_str());
            ++differing;
        } else if (*frame_a != *frame_b) {
            const auto at = std::mismatch(frame_a->begin(), frame_a->end(), frame_b->begin()).first;
            // An index into pixels stored row by row: kScreenWidth + 5 is reported as (5, 1).
            const auto pixel = at - frame_a->begin();
            std::printf("%s: first differing pixel at (%td, %td)\n", name.c_str(),
                        pixel % kScreenWidth, pixel / kScreenWidth);
            ++differing;
        }
    }
    std::printf("%zu frames compared, %d differ\n", compared, differing);
    // Two folders without any PNG files also give 0.
    return differing == 0 ? 0 : 1;
}
