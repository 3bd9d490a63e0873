#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colour.h"

// A picture being drawn, at full precision, before the dither to the screen's 5-6-5 layout.
class Canvas {
  public:
    Canvas(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgb& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Rgb& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Lays colour c over the pixel with opacity alpha (0 to 255); outside the canvas it is ignored.
    void blend(int x, int y, Rgb c, int alpha);
    // Adds c scaled by alpha / 255, for glows and light.
    void add_light(int x, int y, Rgb c, int alpha);

  private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Coverage of a shape, 0 (outside) to 255 (inside), one byte per pixel.
class Mask {
  public:
    Mask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Reads 0 outside the mask, so filters need no edge cases.
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return 0;
        }
        return cover_[static_cast<std::size_t>(y) * width_ + x];
    }
    void set(int x, int y, int value) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            cover_[static_cast<std::size_t>(y) * width_ + x] = static_cast<uint8_t>(value);
        }
    }
    // Union with the pixel's existing coverage (the larger one wins).
    void merge(int x, int y, int value) {
        if (value > at(x, y)) {
            set(x, y, value);
        }
    }

  private:
    int width_;
    int height_;
    std::vector<uint8_t> cover_;
};
