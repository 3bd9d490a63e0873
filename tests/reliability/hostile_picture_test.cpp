// Pictures whose headers ask for more than any picture of this demo could need, and data files
// that are not files at all: each is refused before anything is allocated or read, with one
// warning giving the system's reason and exactly the frames of a missing file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/reliability/fixture_data.h"
#include "tests/support/capture_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The title picture is drawn whole at 29000 and half dissolved at 20000.
const std::vector<std::string> kArgs = {"--times", "20000,29000", "--frames", "frames"};
constexpr const char* kTitle = "zentrova.bmp";

void put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

// A BMP with a 40-byte information header and a grey palette for up to 8 bits a pixel. The
// pixels are one short run and the end-of-picture code; uncompressed, `pixel_bytes` of zeros
// (the file is made sparse for the rest when it is to be larger).
std::vector<char> bmp_header(std::int32_t width, std::int32_t height, int bits, int compression,
                             std::uint32_t pixel_bytes) {
    const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
    const std::uint32_t pixels_at = 14 + 40 + 4 * colours;
    std::vector<char> bmp = {'B', 'M'};
    put(bmp, pixels_at + pixel_bytes, 4);
    put(bmp, 0, 4);
    put(bmp, pixels_at, 4);
    put(bmp, 40, 4);
    put(bmp, static_cast<std::uint32_t>(width), 4);
    put(bmp, static_cast<std::uint32_t>(height), 4);
    put(bmp, 1, 2);
    put(bmp, static_cast<std::uint32_t>(bits), 2);
    put(bmp, static_cast<std::uint32_t>(compression), 4);
    put(bmp, pixel_bytes, 4);
    put(bmp, 2835, 4);
    put(bmp, 2835, 4);
    put(bmp, colours, 4);
    put(bmp, 0, 4);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const auto grey = static_cast<std::uint32_t>(i * 255 / (colours - 1));
        put(bmp, grey | grey << 8 | grey << 16, 4);
    }
    return bmp;
}

constexpr int kRle8 = 1;
constexpr int kRle4 = 2;

void write_run_length(const fs::path& path, std::int32_t side_x, std::int32_t side_y, int bits,
                      int compression) {
    const std::vector<char> run = {4, 1, 0, 0, 0, 1};  // four pixels, end of line, end of picture
    std::vector<char> bmp =
        bmp_header(side_x, side_y, bits, compression, static_cast<std::uint32_t>(run.size()));
    bmp.insert(bmp.end(), run.begin(), run.end());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bmp.data(), bmp.size());
}

// Uncompressed, with every row in the file: most of it a hole that takes no disk space.
void write_sparse(const fs::path& path, std::int32_t width, std::int32_t height, int bits) {
    const std::uint64_t rows = static_cast<std::uint64_t>((width * bits + 31) / 32 * 4) * height;
    const std::vector<char> bmp = bmp_header(width, height, bits, 0, 0);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bmp.data(), bmp.size());
    fs::resize_file(path, bmp.size() + rows);
}

// The header alone, cut inside its bits-a-pixel field: the loader would read the missing byte as
// whatever its read left behind, and allocate the whole picture the sizes claim.
void write_cut_header(const fs::path& path, std::int32_t width, std::int32_t height) {
    std::vector<char> bmp = bmp_header(width, height, 8, 0, 0);
    bmp.resize(29);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bmp.data(), bmp.size());
}

struct HostileCase {
    const char* name;
    std::function<void(const fs::path& data)> make;  // spoils the folder
    const char* reason;                              // in every warning; empty: no warning
    int warnings;                                    // how many pictures it spoils
};

const fs::path title(const fs::path& data) {
    return data / kTitle;
}

const HostileCase kCases[] = {
    {"rle8_65535_squared",
     [](const fs::path& d) { write_run_length(title(d), 65535, 65535, 8, kRle8); },
     "its header claims 65535x65535", 1},
    {"rle4_65535_squared",
     [](const fs::path& d) { write_run_length(title(d), 65535, 65535, 4, kRle4); },
     "its header claims 65535x65535", 1},
    {"rle8_claiming_32_bits",
     [](const fs::path& d) { write_run_length(title(d), 65535, 65535, 32, kRle8); },
     "its header claims 65535x65535 at 32 bits", 1},
    {"rle8_30000_squared",
     [](const fs::path& d) { write_run_length(title(d), 30000, 30000, 8, kRle8); },
     "its header claims 30000x30000", 1},
    {"rle8_top_down_just_too_tall",
     [](const fs::path& d) { write_run_length(title(d), 16, -4097, 8, kRle8); },
     "its header claims 16x4097", 1},
    {"sparse_2gb_32_bit", [](const fs::path& d) { write_sparse(title(d), 16383, 32768, 32); },
     "its header claims 16383x32768", 1},
    {"sides_and_bits_past_64_bits",  // their product overflows any integer
     [](const fs::path& d) { write_run_length(title(d), 0x7fffffff, 0x7fffffff, 0xffff, kRle8); },
     "its header claims 2147483647x2147483647 at 65535 bits", 1},
    {"header_cut_in_its_bits", [](const fs::path& d) { write_cut_header(title(d), 8192, 8192); },
     "its header is cut short", 1},
    {"largest_accepted_rle8_4096_squared",
     [](const fs::path& d) { write_run_length(title(d), 4096, 4096, 8, kRle8); }, "", 0},
    {"fifo",
     [](const fs::path& d) {
         fs::remove(title(d));
         mkfifo(title(d).c_str(), 0644);
     },
     "not a regular file", 1},
    {"directory",
     [](const fs::path& d) {
         fs::remove(title(d));
         fs::create_directory(title(d));
     },
     "Is a directory", 1},
    {"symlink_loop",
     [](const fs::path& d) {
         fs::remove(title(d));
         fs::create_symlink(kTitle, title(d));
     },
     "Too many levels of symbolic links", 1},
};

struct PictureRun {
    RunResult capture;
    std::vector<std::string> frames;  // the PNG files' bytes
};

PictureRun render(const fs::path& dir, const std::function<void(const fs::path&)>& spoil) {
    std::string error;
    EXPECT_TRUE(write_data_folder(dir, ZENTROVA_SOURCE_DIR "/data", error)) << error;
    spoil(dir / "data");
    PictureRun run{run_capture(dir, kArgs), {}};
    EXPECT_EQ(run.capture.status, 0) << run.capture.err;
    EXPECT_FALSE(has_sanitizer_report(run.capture.err)) << run.capture.err;
    for (const fs::path& png : frame_files(dir / "frames")) {
        run.frames.push_back(file_bytes(png));
    }
    return run;
}

TEST(HostilePicture, RefusedBeforeLoadingLikeAMissingFileWithTheReason) {
    TempFolder scratch;
    const PictureRun missing =
        render(scratch.path() / "missing", [](const fs::path& d) { fs::remove(title(d)); });
    const PictureRun all_missing = render(scratch.path() / "all-missing", [](const fs::path& d) {
        for (const DataFile& file : kDataFiles) {
            fs::remove(d / file.name);
        }
    });
    ASSERT_EQ(missing.frames.size(), 2u);
    for (const HostileCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const PictureRun run = render(scratch.path() / c.name, c.make);
        const auto lines = warning_lines(run.capture.err);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.warnings)) << run.capture.err;
        for (const std::string& line : lines) {
            EXPECT_TRUE(line.starts_with("zentrova: cannot load data/")) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        }
        if (c.warnings == 0) {
            // Within the bounds: loaded and drawn.
            ASSERT_EQ(run.frames.size(), 2u);
            EXPECT_NE(run.frames[1], missing.frames[1]) << "the accepted picture was not drawn";
        } else {
            EXPECT_TRUE(run.frames == (c.warnings == 1 ? missing : all_missing).frames)
                << "the frames differ from those without the file";
        }
        fs::remove_all(scratch.path() / c.name);
    }
    // 65535 x 65535 pixels would be 4 GB or more; none of it is taken. The accepted 4096 x 4096
    // picture takes 16 MB.
    EXPECT_LT(children_peak_kb(), 256 * 1024) << "a refused picture was allocated";
}

}  // namespace
