/*
 * Tabulates greys 0 to 127 as 16-bit pixels; the drop colours stay zero.
 */
#include "base/colours.h"

Palette make_palette(const SDL_PixelFormat* format) {
    Palette palette;
    for (int v = 0; v < static_cast<int>(palette.grey.size()); ++v) {
        palette.grey[v] = static_cast<std::uint16_t>(SDL_MapRGB(format, v, v, v));
    }
    return palette;
}
