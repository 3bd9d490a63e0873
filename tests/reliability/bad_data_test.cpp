// Every picture file spoiled in every way, each time rendering the whole demo through the
// capture tool: an unreadable file must give exactly the frames of a missing one and one
// warning naming it; a readable picture of odd size or layout must be drawn clipped to the
// screen, changing nothing outside the places where its layers put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/reliability/fixture_data.h"
#include "tests/reliability/fixture_pictures.h"
#include "tests/support/capture_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The whole demo is rendered at 5 frames a second, which visits every scene window except the
// 56 ms thinning of the top line (no picture there). Frames are written only while the spoiled
// picture's layers run: no later layer reads a picture or moves pixels about, so what they
// leave differs from the run without the file in the same places, or not at all.
std::vector<std::string> capture_args(int from, int to) {
    std::vector<std::string> args{"--fps", "5", "--frames", "frames"};
    args.insert(args.end(), {"--from", std::to_string(from), "--to", std::to_string(to)});
    return args;
}

struct Rect {
    int x, y, width, height;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

Rect on_screen(Rect r) {
    const int left = std::max(r.x, 0);
    const int top = std::max(r.y, 0);
    const int right = std::min(r.x + r.width, kScreenWidth);
    const int bottom = std::min(r.y + r.height, kScreenHeight);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// Where a picture's layers may change the screen, and a moment at which it is drawn whole in
// its own colours with nothing over it.
struct Role {
    const char* file;
    int from, to;        // from the first window of its layers to the end of the last
    int x, y;            // where it is drawn
    int max_width;       // a word strip only lends the columns its pieces cut; 0 for any
    int max_height;      // and only its top 19 rows
    bool slides_across;  // the end picture moves in from the right edge
    int shown_whole_at;  // demo time of a frame showing it plainly; 0 for never
    Rect covered;        // part of its area that other layers draw over at that time
};

const Role kRoles[] = {
    {"molquist.bmp", 7192, 11000, 103, 110, 114, 19, false, 0, {}},
    {"present.bmp", 11000, 15000, 109, 110, 102, 19, false, 0, {}},
    {"zentrova.bmp", 15000, 34400, 0, 0, 0, 0, false, 29000, {}},
    {"waterfall.bmp", 30600, 65832, 0, 0, 0, 0, false, 45800, {120, 110, 68, 130}},  // drops
    {"tarvelin.bmp", 49720, 53400, 164, 163, 0, 0, false, 52000, {}},
    {"bexomunder.bmp", 53400, 57080, 164, 163, 0, 0, false, 56000, {}},
    {"gorpa.bmp", 57080, 60760, 164, 170, 0, 0, false, 60000, {}},
    {"wumble.bmp", 63272, 70001, 0, 0, 0, 0, true, 69800, {}},
};

// Names the case in test output by its file.
void PrintTo(const Role& role, std::ostream* out) {
    *out << role.file;
}

Rect footprint(const Role& role, int width, int height) {
    const int w = role.max_width > 0 ? std::min(width, role.max_width) : width;
    const int h = role.max_height > 0 ? std::min(height, role.max_height) : height;
    if (role.slides_across) {
        return on_screen({0, role.y, kScreenWidth, h});
    }
    return on_screen({role.x, role.y, w, h});
}

PictureLayout layout_of(Spoil spoil) {
    switch (spoil) {
        case Spoil::Palette8:
            return PictureLayout::Palette8;
        case Spoil::Argb32:
            return PictureLayout::Argb32;
        default:
            return PictureLayout::Rgb24;
    }
}

// Renders the whole demo from a data folder with one file spoiled; checks that it ran clean.
struct SpoiledRun {
    fs::path dir;
    RunResult run;
};

SpoiledRun render_with(const fs::path& scratch, const Role& role, const DataFile& file,
                       Spoil spoil) {
    SpoiledRun result{scratch / std::string(spoil_name(spoil)), {}};
    std::string error;
    EXPECT_TRUE(write_data_folder(result.dir, ZENTROVA_SOURCE_DIR "/data", error) &&
                spoil_file(result.dir, file, spoil, error))
        << error;
    result.run = run_capture(result.dir, capture_args(role.from, role.to));
    EXPECT_EQ(result.run.status, 0) << result.run.err;
    EXPECT_FALSE(has_sanitizer_report(result.run.err)) << result.run.err;
    return result;
}

class PictureFile : public ::testing::TestWithParam<Role> {
  protected:
    void SetUp() override {
        file_ = data_file_named(GetParam().file);
        ASSERT_NE(file_, nullptr);
        missing_ = render_with(scratch_.path(), GetParam(), *file_, Spoil::Missing);
        missing_frames_ = frame_files(missing_.dir / "frames");
        ASSERT_FALSE(missing_frames_.empty());
        for (const fs::path& png : missing_frames_) {
            missing_bytes_.push_back(file_bytes(png));
        }
        missing_pixels_.resize(missing_frames_.size());
    }

    // A frame of the run without the file, decoded once.
    const Frame& missing_pixels(std::size_t i) {
        if (missing_pixels_[i].empty()) {
            missing_pixels_[i] = read_frame(missing_frames_[i]);
        }
        return missing_pixels_[i];
    }

    const DataFile* file_ = nullptr;
    TempFolder scratch_;
    SpoiledRun missing_;
    std::vector<fs::path> missing_frames_;
    std::vector<std::string> missing_bytes_;
    std::vector<Frame> missing_pixels_;
};

// The first pixel, in memory order, that differs between two frames outside an area; -1 if none.
int first_change_outside(const Frame& a, const Frame& b, const Rect& area) {
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (a[y * kScreenWidth + x] != b[y * kScreenWidth + x] && !area.contains(x, y)) {
                return y * kScreenWidth + x;
            }
        }
    }
    return -1;
}

void expect_one_warning_naming(const std::string& log, const std::string& name) {
    const auto lines = warning_lines(log);
    ASSERT_EQ(lines.size(), 1u) << log;
    EXPECT_TRUE(lines[0].starts_with("zentrova: cannot load data/" + name + ": ")) << lines[0];
}

TEST_P(PictureFile, UnreadableBehavesExactlyLikeMissing) {
    expect_one_warning_naming(missing_.run.err, file_->name);
    for (const Spoil spoil : kUnreadablePictures) {
        if (spoil == Spoil::Missing) {
            continue;
        }
        SCOPED_TRACE(std::string(spoil_name(spoil)));
        const SpoiledRun spoiled = render_with(scratch_.path(), GetParam(), *file_, spoil);
        expect_one_warning_naming(spoiled.run.err, file_->name);
        const auto frames = frame_files(spoiled.dir / "frames");
        ASSERT_EQ(frames.size(), missing_frames_.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_EQ(frames[i].filename(), missing_frames_[i].filename());
            // The PNG writer is deterministic, so equal pixels give equal bytes.
            ASSERT_TRUE(file_bytes(frames[i]) == missing_bytes_[i])
                << "frame " << frames[i].filename() << " differs from the run without the file";
        }
        fs::remove_all(spoiled.dir);
    }
    // A header promising 16384x16384 pixels asks for at least 512 MB; none of it is taken.
    EXPECT_LT(children_peak_kb(), 256 * 1024) << "a picture the file cannot hold was allocated";
}

TEST_P(PictureFile, OddPictureIsDrawnClippedToItsPlaces) {
    const Role& role = GetParam();
    for (const Spoil spoil : kOddPictures) {
        SCOPED_TRACE(std::string(spoil_name(spoil)));
        const auto [width, height] = spoiled_size(*file_, spoil);
        const Rect area = footprint(role, width, height);
        const SpoiledRun spoiled = render_with(scratch_.path(), GetParam(), *file_, spoil);
        EXPECT_TRUE(warning_lines(spoiled.run.err).empty()) << spoiled.run.err;
        const auto frames = frame_files(spoiled.dir / "frames");
        ASSERT_EQ(frames.size(), missing_frames_.size());
        int frames_changed = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (file_bytes(frames[i]) == missing_bytes_[i]) {
                continue;
            }
            ++frames_changed;
            const int time = frame_time(frames[i]);
            const Frame seen = read_frame(frames[i]);
            const int stray = first_change_outside(seen, missing_pixels(i), area);
            ASSERT_EQ(stray, -1) << "at demo time " << time << " pixel (" << stray % kScreenWidth
                                 << ", " << stray / kScreenWidth
                                 << ") changed outside the picture's places";
            if (time != role.shown_whole_at) {
                continue;
            }
            // Drawn whole: each on-screen pixel is the picture's own, where it is opaque.
            const Rect drawn = on_screen({role.x, role.y, width, height});
            const int seed = fixture_seed(*file_);
            for (int y = drawn.y; y < drawn.y + drawn.height; ++y) {
                for (int x = drawn.x; x < drawn.x + drawn.width; ++x) {
                    if (role.covered.contains(x, y)) {
                        continue;
                    }
                    const Rgba colour =
                        fixture_colour(layout_of(spoil), seed, x - role.x, y - role.y);
                    // A see-through pixel shows whatever lay under it, which for the sliding
                    // end picture is its own earlier frames.
                    if (colour.a == 0) {
                        continue;
                    }
                    ASSERT_EQ(seen[y * kScreenWidth + x], to_565(colour))
                        << "at demo time " << time << " pixel (" << x << ", " << y
                        << ") is not the picture's";
                }
            }
        }
        EXPECT_GT(frames_changed, 0) << "the picture was drawn at all";
        fs::remove_all(spoiled.dir);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPicture, PictureFile, ::testing::ValuesIn(kRoles),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
