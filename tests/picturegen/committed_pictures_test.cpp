// The committed pictures in data/: the generator must reproduce them exactly, and the demo's
// loader must take them as 5-6-5 surfaces of the sizes its scenes are built around.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/picturegen/expected_pictures.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path committed_path(const char* file) {
    return fs::path(ZENTROVA_SOURCE_DIR) / "data" / file;
}

fs::path committed_path(Picture role) {
    return committed_path(picture_file(role));
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface load(Picture role) {
    return Surface(SDL_LoadBMP(committed_path(role).c_str()));
}

uint16_t pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint16_t*>(s->pixels)[y * (s->pitch / 2) + x];
}

}  // namespace

TEST(CommittedPictures, GeneratorReproducesThemByteForByte) {
    const TempFolder dir;
    const RunResult run = run_program({PICTUREGEN_PATH, dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const ExpectedPicture& p : kExpectedPictures) {
        const std::vector<uint8_t> fresh = read_bytes(dir.path() / p.file());
        const std::vector<uint8_t> committed = read_bytes(committed_path(p.file()));
        ASSERT_FALSE(fresh.empty()) << p.file();
        EXPECT_TRUE(fresh == committed)
            << p.file() << " differs from the generator's output: rerun "
            << "zentrova-picturegen data and commit the result";
    }
}

TEST(CommittedPictures, SdlLoadsThemAs565AtTheirSizes) {
    for (const ExpectedPicture& p : kExpectedPictures) {
        const Surface s = load(p.role);
        ASSERT_NE(s, nullptr) << p.file() << ": " << SDL_GetError();
        EXPECT_EQ(s->w, p.width) << p.file();
        EXPECT_EQ(s->h, p.height) << p.file();
        EXPECT_EQ(s->format->BitsPerPixel, 16) << p.file();
        EXPECT_EQ(s->format->Rmask, 0xF800u) << p.file();
        EXPECT_EQ(s->format->Gmask, 0x07E0u) << p.file();
        EXPECT_EQ(s->format->Bmask, 0x001Fu) << p.file();
        EXPECT_EQ(s->format->Amask, 0u) << p.file();
    }
}

// The opening scene cuts each word strip into six pieces by these column ranges; a letter
// crossing a cut would be split between pieces that appear at different times.
TEST(WordStrips, EveryPieceHoldsLettersAndTheColumnsBetweenPiecesAreBlack) {
    struct Strip {
        Picture role;
        std::vector<std::pair<int, int>> pieces;  // [first, end) columns, left to right
    };
    const Strip strips[] = {
        {Picture::FirstWord, {{0, 14}, {16, 27}, {28, 48}, {52, 82}, {85, 100}, {103, 114}}},
        {Picture::SecondWord, {{0, 12}, {15, 29}, {31, 56}, {59, 70}, {73, 89}, {91, 102}}},
    };
    for (const Strip& strip : strips) {
        const char* file = picture_file(strip.role);
        const Surface s = load(strip.role);
        ASSERT_NE(s, nullptr) << file;
        SDL_LockSurface(s.get());
        for (int x = 0; x < s->w; ++x) {
            bool in_piece = false;
            for (const auto& [first, end] : strip.pieces) {
                in_piece = in_piece || (x >= first && x < end);
            }
            if (in_piece) {
                continue;
            }
            for (int y = 0; y < s->h; ++y) {
                EXPECT_EQ(pixel(s.get(), x, y), 0) << file << " column " << x << " row " << y;
            }
        }
        // The static shows a letter through its blue field: each piece needs full-blue pixels.
        for (const auto& [first, end] : strip.pieces) {
            int full_blue = 0;
            for (int x = first; x < end; ++x) {
                for (int y = 0; y < s->h; ++y) {
                    full_blue += (pixel(s.get(), x, y) & 31) == 31 ? 1 : 0;
                }
            }
            EXPECT_GT(full_blue, 40) << file << " piece at column " << first;
        }
        SDL_UnlockSurface(s.get());
    }
}

// The credit pictures sit inside a black box: their edges must be black too, or the
// picture's rectangle would show.
TEST(CreditPictures, EdgesAreBlack) {
    for (const Picture role : {Picture::FirstCredit, Picture::SecondCredit, Picture::ThirdCredit}) {
        const char* file = picture_file(role);
        const Surface s = load(role);
        ASSERT_NE(s, nullptr) << file;
        SDL_LockSurface(s.get());
        for (int x = 0; x < s->w; ++x) {
            EXPECT_EQ(pixel(s.get(), x, 0), 0) << file << " top, column " << x;
            EXPECT_EQ(pixel(s.get(), x, s->h - 1), 0) << file << " bottom, column " << x;
        }
        for (int y = 0; y < s->h; ++y) {
            EXPECT_EQ(pixel(s.get(), 0, y), 0) << file << " left, row " << y;
            EXPECT_EQ(pixel(s.get(), s->w - 1, y), 0) << file << " right, row " << y;
        }
        SDL_UnlockSurface(s.get());
    }
}
