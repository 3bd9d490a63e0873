#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/draw_context.h"
#include "shell/demo_stage.h"
#include "tests/reference/image.h"
#include "tests/scenes/frame_image.h"

// A colour no layer draws, painted first so that what a layer leaves alone shows.
inline constexpr std::uint16_t kUntouched = 0x4A69;

// A 320x240 5-6-5 screen for drawing single layers on, with `guard_rows` more rows below it that
// no layer may touch, the fixture pictures at their roles' sizes (loaded through the demo's own
// picture set), a block table that the test sets, and the stage's noise, which a test may restart
// from a seed of its own.
class LayerFixture {
  public:
    explicit LayerFixture(int guard_rows = 0);
    ~LayerFixture();
    LayerFixture(const LayerFixture&) = delete;
    LayerFixture& operator=(const LayerFixture&) = delete;

    BlockDelayTable delays{};

    DrawContext context() const;
    NoiseGenerator& noise() const { return stage_.noise(); }
    // Paints the screen and the guard rows.
    void paint(std::uint16_t colour);
    // The 320x240 screen.
    reference::Image screen() const;
    // A pixel of the screen or of the guard rows.
    std::uint16_t at(int x, int y) const;

    // The pattern of the fixture picture in this role.
    static const reference::Image& picture(Picture role);

  private:
    std::filesystem::path start_folder_;
    SDL_Surface* surface_;
    mutable DemoStage stage_;
};

// One step of an expected screen: a fill, or a whole picture with its corner at (x, y).
struct Paint {
    std::optional<Picture> picture;
    int x, y, width, height;
    std::uint16_t colour;
};
inline Paint white(int x, int y, int width, int height) {
    return {std::nullopt, x, y, width, height, kWhite};
}
inline Paint black(int x, int y, int width, int height) {
    return {std::nullopt, x, y, width, height, kBlack};
}
inline Paint picture_at(Picture role, int x, int y) {
    return {role, x, y, 0, 0, 0};
}

// An expected screen drawn by hand: fills and whole pictures, clipped to the screen.
class Sketch {
  public:
    explicit Sketch(std::uint16_t background);
    Sketch& fill(int x, int y, int width, int height, std::uint16_t colour);
    Sketch& place(Picture role, int x, int y);
    // Copies an area of a picture to the same place on the screen.
    Sketch& copy_area(Picture role, int x, int y, int width, int height);
    Sketch& apply(const std::vector<Paint>& steps);
    const reference::Image& image() const { return image_; }

  private:
    reference::Image image_;
};

// The grey of level v on a 5-6-5 screen.
std::uint16_t grey565(int level);
