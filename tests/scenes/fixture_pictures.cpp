/*
 * Makes the pictures that the scene tests draw, both as files on disk and as images in memory. A
 * picture's pixels depend only on its size and its place in a set, so write_fixture_data can write
 * it and fixture_image can later give the same pixels without reading the file. The two sets
 * choose sizes, file names and row order; patterned_picture supplies the contents.
 */
#include "tests/scenes/fixture_pictures.h"

#include <cstdint>
#include <stdexcept>

#include "base/picture_catalogue.h"
#include "base/screen_format.h"
#include "tools/common/bmp565.h"

reference::Image patterned_picture(int width, int height, int seed) {
    reference::Image image{width, height, std::vector<std::uint16_t>(width * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const unsigned red = (x * 3 + seed * 5) & 31;
            const unsigned green = (y * 2 + seed * 11) & 63;
            const unsigned blue = ((x ^ y) + seed * 7) & 31;
            // The multiplier steps all three channels at once, so each seed has its own border
            // colour: seed 1 gives 0xFFE0 ^ 0x0841 = 0xF7A1.
            image.at(x, y) = border ? static_cast<std::uint16_t>(0xFFE0 ^ (seed * 0x0841))
                                    : pack_rgb565(red, green, blue);
        }
    }
    return image;
}

void write_picture(const std::filesystem::path& path, const reference::Image& image,
                   bool top_down) {
    const Picture565 picture{image.width, image.height, image.pixels};
    if (!write_bmp565(path, picture, top_down ? RowOrder::TopDown : RowOrder::BottomUp)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

const std::vector<FixturePicture>& fixture_at_role_sizes() {
    // The order matters: LayerFixture::picture uses a role's enum value as the index into this
    // set, so entries must follow the order of Picture, one per role.
    static const std::vector<FixturePicture> set = {
        {picture_file(Picture::FirstWord), 110, 19, false},
        {picture_file(Picture::SecondWord), 100, 16, true},
        {picture_file(Picture::Title), kScreenWidth, kScreenHeight, true},
        {picture_file(Picture::Landscape), kScreenWidth, kScreenHeight, false},
        {picture_file(Picture::FirstCredit), 200, 100, false},
        {picture_file(Picture::SecondCredit), 120, 60, true},
        {picture_file(Picture::ThirdCredit), 150, 50, false},
        {picture_file(Picture::End), kScreenWidth, kScreenHeight, false},
    };
    return set;
}

const std::vector<FixturePicture>& fixture_with_odd_sizes() {
    // With two roles left out, an index here is not a role's enum value: the title is at index 1
    // and gets seed 2, while in the set above it has seed 3.
    static const std::vector<FixturePicture> set = {
        {picture_file(Picture::FirstWord), 114, 19, true},
        {picture_file(Picture::Title), 300, 230, false},
        {picture_file(Picture::Landscape), 330, 250, true},
        {picture_file(Picture::SecondCredit), 160, 80, false},
        {picture_file(Picture::ThirdCredit), 200, 90, true},
        {picture_file(Picture::End), 200, 250, false},
    };
    return set;
}

reference::Image fixture_image(const std::vector<FixturePicture>& set, std::size_t index) {
    // Seeds start at 1. The index is not checked and must be below set.size().
    return patterned_picture(set[index].width, set[index].height, static_cast<int>(index) + 1);
}

void write_fixture_data(const std::filesystem::path& dir, const std::vector<FixturePicture>& set) {
    std::filesystem::create_directories(dir / "data");
    for (std::size_t i = 0; i < set.size(); ++i) {
        write_picture(dir / "data" / set[i].file, fixture_image(set, i), set[i].top_down);
    }
}
