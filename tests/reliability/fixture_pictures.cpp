/*
 * Draws test pictures from arithmetic on the position and a seed, so that a test can ask
 * fixture_colour what any pixel should be without reading the file back. The BMP writer fills an
 * SDL surface and saves it; the PNG writer collects the same colours in a plain buffer for libpng.
 * For palette pictures the surface holds indexes, and the colours come from a table built with the
 * same palette_entry that fixture_colour uses.
 */
#include "tests/reliability/fixture_pictures.h"

#include <SDL.h>
#include <png.h>

#include <vector>

namespace {

// Channel values whose dropped low bits are zero, so the 5-6-5 screen holds them exactly.
std::uint8_t five_bits(int value) {
    // The mask wraps larger values instead of clamping them: 37 becomes 5 and is stored as 40.
    return static_cast<std::uint8_t>((value & 31) << 3);
}
std::uint8_t six_bits(int value) {
    return static_cast<std::uint8_t>((value & 63) << 2);
}

Rgba palette_entry(int index) {
    // Index 7 gives 259, 82 and 38, which wrap to 3, 18 and 6 and are stored as (24, 72, 48).
    return {five_bits(index * 37), six_bits(index * 11 + 5), five_bits(index * 5 + 3), 255};
}

int palette_index(int seed, int x, int y) {
    return (x * 3 + y * 7 + seed * 13) & 255;
}

// Diagonal bands of 8x8 cells are see-through.
bool transparent(int x, int y) {
    // Cells with the same x + y share a band, and every third band is clear: the cell at (0, 0)
    // is, those at (8, 0) and (16, 0) aren't, and (24, 0) is again.
    return ((x >> 3) + (y >> 3)) % 3 == 0;
}

SDL_Surface* make_surface(PictureLayout layout, int width, int height) {
    switch (layout) {
        case PictureLayout::Palette8:
            return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
        case PictureLayout::Rgb24:
            return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0x00FF00,
                                        0x0000FF, 0);
        case PictureLayout::Argb32:
            return SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, width, height, 32, 0x00FF0000,
                                        0x0000FF00, 0x000000FF, 0xFF000000);
    }
    return nullptr;
}

void fill_pixels(SDL_Surface* surface, PictureLayout layout, int seed) {
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    const int depth = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found by pitch because SDL may pad them: 114 pixels of 3 bytes take 342 bytes,
        // which aren't a multiple of 4.
        std::uint8_t* row = bytes + static_cast<std::size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            std::uint8_t* pixel = row + static_cast<std::size_t>(x) * depth;
            if (layout == PictureLayout::Palette8) {
                *pixel = static_cast<std::uint8_t>(palette_index(seed, x, y));
                continue;
            }
            // Written byte by byte in the masks' order: blue, green, red, then alpha.
            const Rgba c = fixture_colour(layout, seed, x, y);
            pixel[0] = c.b;
            pixel[1] = c.g;
            pixel[2] = c.r;
            // A 24-bit pixel has no fourth byte; writing one would spill into the next pixel or
            // past the row.
            if (depth == 4) {
                pixel[3] = c.a;
            }
        }
    }
}

}  // namespace

Rgba fixture_colour(PictureLayout layout, int seed, int x, int y) {
    if (layout == PictureLayout::Palette8) {
        return palette_entry(palette_index(seed, x, y));
    }
    // With seed 1, the pixel at (2, 3) gets 13, 10 and 8 before shifting, so (104, 40, 64).
    Rgba colour{five_bits(x + 2 * y + seed * 5), six_bits(3 * x + y + seed),
                five_bits((x ^ y) + seed * 7), 255};
    if (layout == PictureLayout::Argb32 && transparent(x, y)) {
        // Only alpha changes; the colour stays under the clear pixel.
        colour.a = 0;
    }
    return colour;
}

bool write_fixture_bmp(const std::filesystem::path& path, PictureLayout layout, int seed, int width,
                       int height) {
    SDL_Surface* surface = make_surface(layout, width, height);
    if (surface == nullptr) {
        return false;
    }
    if (layout == PictureLayout::Palette8) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            const Rgba entry = palette_entry(i);
            colours[i] = {entry.r, entry.g, entry.b, 0};
        }
        SDL_SetPalette(surface, SDL_LOGPAL, colours, 0, 256);
    }
    fill_pixels(surface, layout, seed);
    // The result is kept so that the surface is freed whether or not the save worked.
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

bool write_fixture_png(const std::filesystem::path& path, int seed, int width, int height) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = fixture_colour(PictureLayout::Rgb24, seed, x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed without padding, as the loop above
    // left them.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
