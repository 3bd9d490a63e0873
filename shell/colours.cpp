/*
 * Builds the palette by mapping grey levels and drop colours through SDL into 16-bit pixels of the
 * given format.
 */
#include "shell/colours.h"

#include "scenes/drops.h"

Palette make_palette(const SDL_PixelFormat* format) {
    Palette palette;
    for (int v = 0; v < static_cast<int>(palette.grey.size()); ++v) {
        palette.grey[v] = static_cast<std::uint16_t>(SDL_MapRGB(format, v, v, v));
    }
    // Drops 64 apart get equal colours, since drop_colours keeps only the low six bits: 0 and 64
    // both give main red 157.
    for (int k = 0; k < kDropCount; ++k) {
        const DropColours colours = drop_colours(k);
        palette.drop_main[k] = static_cast<std::uint16_t>(
            SDL_MapRGB(format, colours.main.r, colours.main.g, colours.main.b));
        palette.drop_edge[k] = static_cast<std::uint16_t>(
            SDL_MapRGB(format, colours.edge.r, colours.edge.g, colours.edge.b));
    }
    return palette;
}
