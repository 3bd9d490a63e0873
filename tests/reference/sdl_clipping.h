#pragma once

#include <cstdint>
#include <optional>

namespace reference {

// An SDL 1.2 rectangle: signed 16-bit corner, unsigned 16-bit size. Building one from ints
// truncates exactly as storing into SDL's fields does.
struct SdlRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t w = 0;
    std::uint16_t h = 0;
};

SdlRect sdl_rect(int x, int y, int w, int h);

// A non-empty area in plain ints, after clipping.
struct Area {
    int x, y, w, h;
};

// What SDL_FillRect touches: the rectangle intersected with the surface (its clip rectangle is
// the whole surface). Nothing when the intersection is empty.
std::optional<Area> clip_fill(SdlRect rect, int surface_w, int surface_h);

// What SDL_UpperBlit copies: the source rectangle (the whole source when there is none) is
// clipped to the source, moving the destination by what was cut off on the left or top; then the
// destination is clipped to the target surface, moving the source along. The destination's own
// width and height play no part.
struct BlitArea {
    Area source;     // in the picture
    int to_x, to_y;  // top-left corner on the target surface
};
std::optional<BlitArea> clip_blit(std::optional<SdlRect> part, int source_w, int source_h, int to_x,
                                  int to_y, int target_w, int target_h);

}  // namespace reference
