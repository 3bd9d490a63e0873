/*
 * Gives layer tests a real surface to draw on and a Sketch to build the expected screen by simple
 * means. LayerFixture loads the fixture pictures into its stage, paints the surface with
 * kUntouched and hands out a DrawContext; the test draws, then compares screen() with a Sketch.
 * Both sides take their pictures from the same patterns, but Sketch writes its pixels without SDL.
 */
#include "tests/scenes/layer_fixture.h"

#include <unistd.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "base/screen_surface.h"
#include "tests/reference/reference_demo.h"
#include "tests/scenes/fixture_pictures.h"
#include "tests/support/temp_folder.h"

namespace {

// The fixture pictures are written once per test process.
const std::filesystem::path& fixture_folder() {
    static const auto folder = [] {
        auto made = std::make_unique<TempFolder>();
        write_fixture_data(made->path(), fixture_at_role_sizes());
        return made;
    }();
    return folder->path();
}

SDL_Surface* make_surface(int guard_rows) {
    // Code that writes pixels directly is not held back by the clip rectangle set below. With one
    // guard row, a write just under the screen lands in row 240, where at(x, 240) can see it.
    SDL_Surface* surface = make_screen_surface(kScreenWidth, kScreenHeight + guard_rows);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("cannot make a screen: ") + SDL_GetError());
    }
    // Fills and blits clip to the screen proper, not to the guard rows.
    SDL_Rect screen_area{0, 0, kScreenWidth, kScreenHeight};
    SDL_SetClipRect(surface, &screen_area);
    // The demo's start-up loads its pictures relative to the working directory.
    std::filesystem::current_path(fixture_folder());
    return surface;
}

}  // namespace

// The members must be initialised in this order: the old working directory is saved, make_surface
// switches to the fixture folder, and stage_ loads from there. Only then may the body switch back.
LayerFixture::LayerFixture(int guard_rows)
    : start_folder_(std::filesystem::current_path()),
      surface_(make_surface(guard_rows)),
      stage_(surface_) {
    std::filesystem::current_path(start_folder_);
    paint(kUntouched);
}

LayerFixture::~LayerFixture() = default;

DrawContext LayerFixture::context() const {
    // Changes to delays reach the stage only here, so a test must set them before it calls
    // context().
    stage_.override_delays(delays);
    return stage_.context();
}

void LayerFixture::paint(std::uint16_t colour) {
    for (int y = 0; y < surface_->h; ++y) {
        for (int x = 0; x < surface_->w; ++x) {
            // The pitch is in bytes and may include padding, so it is halved to step in 16-bit
            // pixels.
            static_cast<std::uint16_t*>(surface_->pixels)[y * surface_->pitch / 2 + x] = colour;
        }
    }
}

// Coordinates are not checked: y may go past the screen only as far as the guard rows.
std::uint16_t LayerFixture::at(int x, int y) const {
    return static_cast<const std::uint16_t*>(surface_->pixels)[y * surface_->pitch / 2 + x];
}

reference::Image LayerFixture::screen() const {
    reference::Image image{kScreenWidth, kScreenHeight,
                           std::vector<std::uint16_t>(kScreenWidth * kScreenHeight)};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            image.at(x, y) = at(x, y);
        }
    }
    return image;
}

const reference::Image& LayerFixture::picture(Picture role) {
    static const auto pictures = [] {
        std::array<reference::Image, kPictureCount> made;
        for (std::size_t i = 0; i < kPictureCount; ++i) {
            // Index i stands for the role with enum value i, the same order in which the files
            // were written.
            made[i] = fixture_image(fixture_at_role_sizes(), i);
        }
        return made;
    }();
    return pictures[static_cast<std::size_t>(role)];
}

Sketch::Sketch(std::uint16_t background)
    : image_{kScreenWidth, kScreenHeight,
             std::vector<std::uint16_t>(kScreenWidth * kScreenHeight, background)} {}

Sketch& Sketch::fill(int x, int y, int width, int height, std::uint16_t colour) {
    // The rectangle is cut to the screen on all sides: x = 316 with width 7 paints columns 316 to
    // 319.
    for (int row = std::max(y, 0); row < std::min(y + height, kScreenHeight); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + width, kScreenWidth); ++column) {
            image_.at(column, row) = colour;
        }
    }
    return *this;
}

Sketch& Sketch::place(Picture role, int x, int y) {
    const reference::Image& picture = LayerFixture::picture(role);
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            // Clips at the right and bottom only, so x and y must not be negative. The 200x100
            // first credit at (164,163) shows 156 columns and 77 rows.
            if (x + column < kScreenWidth && y + row < kScreenHeight) {
                image_.at(x + column, y + row) = picture.at(column, row);
            }
        }
    }
    return *this;
}

Sketch& Sketch::copy_area(Picture role, int x, int y, int width, int height) {
    const reference::Image& picture = LayerFixture::picture(role);
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            // The area keeps its place from picture to screen and is not clipped, so it must lie
            // inside both.
            image_.at(column, row) = picture.at(column, row);
        }
    }
    return *this;
}

Sketch& Sketch::apply(const std::vector<Paint>& steps) {
    for (const Paint& step : steps) {
        // Later steps cover earlier ones. A step with a picture ignores its width, height and
        // colour.
        if (step.picture) {
            place(*step.picture, step.x, step.y);
        } else {
            fill(step.x, step.y, step.width, step.height, step.colour);
        }
    }
    return *this;
}

std::uint16_t grey565(int level) {
    return reference::rgb565(level, level, level);
}
