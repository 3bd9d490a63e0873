#include "tests/scenes/fixture_pictures.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

reference::Image patterned_picture(int width, int height, int seed) {
    reference::Image image{width, height, std::vector<std::uint16_t>(width * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const unsigned red = (x * 3 + seed * 5) & 31;
            const unsigned green = (y * 2 + seed * 11) & 63;
            const unsigned blue = ((x ^ y) + seed * 7) & 31;
            image.at(x, y) = border ? static_cast<std::uint16_t>(0xFFE0 ^ (seed * 0x0841))
                                    : static_cast<std::uint16_t>(red << 11 | green << 5 | blue);
        }
    }
    return image;
}

void write_bmp565(const std::filesystem::path& path, const reference::Image& image, bool top_down) {
    constexpr std::uint32_t kHeaders = 14 + 40 + 12;
    const std::uint32_t row_bytes = (image.width * 2 + 3) / 4 * 4;
    std::string out;
    out += "BM";
    put32(out, kHeaders + row_bytes * image.height);
    put32(out, 0);
    put32(out, kHeaders);
    put32(out, 40);
    put32(out, image.width);
    put32(out, static_cast<std::uint32_t>(top_down ? -image.height : image.height));
    put16(out, 1);   // planes
    put16(out, 16);  // bits per pixel
    put32(out, 3);   // BI_BITFIELDS
    put32(out, row_bytes * image.height);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0xF800);
    put32(out, 0x07E0);
    put32(out, 0x001F);
    for (int i = 0; i < image.height; ++i) {
        const int y = top_down ? i : image.height - 1 - i;
        for (int x = 0; x < image.width; ++x) {
            put16(out, image.at(x, y));
        }
        out.append(row_bytes - image.width * 2, '\0');
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

const std::vector<FixturePicture>& fixture_at_role_sizes() {
    static const std::vector<FixturePicture> set = {
        {"molquist.bmp", 110, 19, false},  {"present.bmp", 100, 16, true},
        {"zentrova.bmp", 320, 240, true},  {"waterfall.bmp", 320, 240, false},
        {"tarvelin.bmp", 200, 100, false}, {"bexomunder.bmp", 120, 60, true},
        {"gorpa.bmp", 150, 50, false},     {"wumble.bmp", 320, 240, false},
    };
    return set;
}

const std::vector<FixturePicture>& fixture_with_odd_sizes() {
    static const std::vector<FixturePicture> set = {
        {"molquist.bmp", 114, 19, true},   {"zentrova.bmp", 300, 230, false},
        {"waterfall.bmp", 330, 250, true}, {"bexomunder.bmp", 160, 80, false},
        {"gorpa.bmp", 200, 90, true},      {"wumble.bmp", 200, 250, false},
    };
    return set;
}

reference::Image fixture_image(const std::vector<FixturePicture>& set, std::size_t index) {
    return patterned_picture(set[index].width, set[index].height, static_cast<int>(index) + 1);
}

void write_fixture_data(const std::filesystem::path& dir, const std::vector<FixturePicture>& set) {
    std::filesystem::create_directories(dir / "data");
    for (std::size_t i = 0; i < set.size(); ++i) {
        write_bmp565(dir / "data" / set[i].file, fixture_image(set, i), set[i].top_down);
    }
}
