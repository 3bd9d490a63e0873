/*
 * Runs the capture tool through the shell and turns its results into values a test can compare:
 * the exit status, the printed text and the frames. run_capture sends standard output to a file in
 * a TempFolder of its own and reads it back before that folder goes. read_frame_png and
 * write_frame_png widen channels by the same bit replication, so a 320x240 frame survives the trip
 * through a PNG unchanged.
 */
#include "tests/scenes/capture_run.h"

#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef ZENTROVA_CAPTURE_TOOL
#error "ZENTROVA_CAPTURE_TOOL must name the zentrova-capture binary"
#endif

namespace {

// Appends text in single quotes, safe for the shell. Built by appending only: GCC 12 warns
// falsely about prepending to a string at -O2 and above.
void append_quoted(std::string& command, const std::string& text) {
    command += '\'';
    for (const char c : text) {
        if (c == '\'') {
            // A single quote cannot be escaped inside single quotes, so this closes them, adds an
            // escaped quote and opens them again: it's becomes 'it'\''s'.
            command += "'\\''";
        } else {
            command += c;
        }
    }
    command += '\'';
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zentrova-scenes-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so path_ can be set from pattern only after
    // this call.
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
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

CaptureResult run_capture(const std::filesystem::path& folder,
                          const std::vector<std::string>& arguments) {
    const TempFolder scratch;
    const std::filesystem::path output = scratch.path() / "capture-output.txt";
    std::string command = "cd ";
    append_quoted(command, folder.string());
    command += " && ";
    append_quoted(command, ZENTROVA_CAPTURE_TOOL);
    for (const std::string& argument : arguments) {
        command += ' ';
        append_quoted(command, argument);
    }
    command += " > ";
    append_quoted(command, output.string());
    // The tool runs only if cd succeeds; otherwise the status is the one cd left.
    const int status = std::system(command.c_str());
    std::ifstream file(output);
    std::stringstream text;
    text << file.rdbuf();
    // -1 means that the shell did not exit normally. The text is copied into the result before
    // scratch is destroyed.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::optional<reference::Image> read_frame_png(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGB;
    // libpng keeps state from begin_read until finish_read or a free, so this early return must
    // free it. Checking here also fixes the buffer below at 320 * 240 * 3 = 230400 bytes.
    if (png.width != 320 || png.height != 240) {
        png_image_free(&png);
        return std::nullopt;
    }
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        return std::nullopt;
    }
    reference::Image frame{320, 240, std::vector<std::uint16_t>(320 * 240)};
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        // A red byte of 132 gives r = 16, which widens back to 128 + 4 = 132 and passes; 130 also
        // gives 16 but fails the comparison.
        const unsigned r = rgb[3 * i] >> 3, g = rgb[3 * i + 1] >> 2, b = rgb[3 * i + 2] >> 3;
        // Every channel must be its field with the top bits repeated below it.
        if (rgb[3 * i] != (r << 3 | r >> 2) || rgb[3 * i + 1] != (g << 2 | g >> 4) ||
            rgb[3 * i + 2] != (b << 3 | b >> 2)) {
            return std::nullopt;
        }
        frame.pixels[i] = static_cast<std::uint16_t>(r << 11 | g << 5 | b);
    }
    return frame;
}

void write_frame_png(const std::filesystem::path& path, const reference::Image& frame) {
    std::vector<png_byte> rgb;
    for (const std::uint16_t pixel : frame.pixels) {
        const unsigned r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
        rgb.push_back(static_cast<png_byte>(r << 3 | r >> 2));
        rgb.push_back(static_cast<png_byte>(g << 2 | g >> 4));
        rgb.push_back(static_cast<png_byte>(b << 3 | b >> 2));
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(frame.width);
    png.height = static_cast<png_uint_32>(frame.height);
    png.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr);
}

std::string frame_file(std::int32_t demo_time) {
    char name[32];
    // Time 61887 gives t061887.png.
    std::snprintf(name, sizeof name, "t%06d.png", demo_time);
    return name;
}

std::string times_argument(const std::vector<std::int32_t>& times) {
    std::string text;
    for (const std::int32_t t : times) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(t);
    }
    return text;
}
