// zentrova-compare-frames DIR_A DIR_B: checks that two frame folders written by zentrova-capture
// hold the same frames, pixel for pixel. The PNG bytes may differ (compression settings); the
// decoded pixels may not. Prints each differing frame and exits 1 if there is any.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::set<std::string> png_names(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".png") {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

// The frame as 8-bit RGB, with its size; nothing if it cannot be read.
struct Decoded {
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgb;
};
std::optional<Decoded> decode(const fs::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGB;
    Decoded frame{png.width, png.height, std::vector<png_byte>(PNG_IMAGE_SIZE(png))};
    if (!png_image_finish_read(&png, nullptr, frame.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zentrova-compare-frames DIR_A DIR_B\n");
        return 2;
    }
    const fs::path a = argv[1], b = argv[2];
    std::error_code failure;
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
        const auto frame_a = decode(a / name), frame_b = decode(b / name);
        ++compared;
        if (!frame_a || !frame_b) {
            std::printf("%s: cannot be decoded\n", name.c_str());
            ++differing;
        } else if (frame_a->width != frame_b->width || frame_a->height != frame_b->height) {
            std::printf("%s: sizes differ\n", name.c_str());
            ++differing;
        } else if (frame_a->rgb != frame_b->rgb) {
            const auto [at_a, at_b] =
                std::mismatch(frame_a->rgb.begin(), frame_a->rgb.end(), frame_b->rgb.begin());
            const auto pixel = static_cast<png_uint_32>((at_a - frame_a->rgb.begin()) / 3);
            std::printf("%s: first differing pixel at (%u, %u)\n", name.c_str(),
                        pixel % frame_a->width, pixel / frame_a->width);
            ++differing;
        }
    }
    std::printf("%zu frames compared, %d differ\n", compared, differing);
    return differing == 0 ? 0 : 1;
}
