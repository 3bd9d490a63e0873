#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/reference/image.h"

// A patterned 5-6-5 picture that is easy to tell apart from every other one: gradients that
// differ per seed, an XOR weave that runs through every blue field, and a one-pixel border, so
// a misplaced, clipped or swapped picture shows at once.
reference::Image patterned_picture(int width, int height, int seed);

// Writes the picture as the tools write theirs (a 5-6-5 BMP), bottom-up unless top_down;
// throws if the file cannot be written.
void write_picture(const std::filesystem::path& path, const reference::Image& image,
                   bool top_down = false);

// One picture of a fixture data folder.
struct FixturePicture {
    std::string file;
    int width, height;
    bool top_down;
};

// Pictures at their roles' sizes, with the clipping cases the demo meets: a first word strip
// narrower than its second piece's range, a second strip narrower and shorter than its pieces,
// and a first credit picture larger than the black box.
const std::vector<FixturePicture>& fixture_at_role_sizes();

// Odd sizes and gaps: a title smaller than the screen, a landscape larger, a narrow tall end
// picture, a credit picture clipped by the screen edge, and two pictures missing.
const std::vector<FixturePicture>& fixture_with_odd_sizes();

// The pattern of the index-th picture of a set, as written by write_fixture_data.
reference::Image fixture_image(const std::vector<FixturePicture>& set, std::size_t index);

// Writes dir/data/<file> for every picture, each with its own pattern.
void write_fixture_data(const std::filesystem::path& dir, const std::vector<FixturePicture>& set);
