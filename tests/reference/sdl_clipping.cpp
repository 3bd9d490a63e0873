#include "tests/reference/sdl_clipping.h"

#include <algorithm>

namespace reference {

SdlRect sdl_rect(int x, int y, int w, int h) {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
            static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h)};
}

std::optional<Area> clip_fill(SdlRect rect, int surface_w, int surface_h) {
    const int left = std::max<int>(rect.x, 0);
    const int top = std::max<int>(rect.y, 0);
    const int right = std::min<int>(rect.x + rect.w, surface_w);
    const int bottom = std::min<int>(rect.y + rect.h, surface_h);
    if (right <= left || bottom <= top) {
        return std::nullopt;
    }
    return Area{left, top, right - left, bottom - top};
}

std::optional<BlitArea> clip_blit(std::optional<SdlRect> part, int source_w, int source_h, int to_x,
                                  int to_y, int target_w, int target_h) {
    int sx = 0, sy = 0, w = source_w, h = source_h;
    if (part) {
        sx = part->x;
        sy = part->y;
        w = part->w;
        h = part->h;
        // Cut off what lies left of or above the source; the destination moves with it.
        if (sx < 0) {
            w += sx;
            to_x -= sx;
            sx = 0;
        }
        if (sy < 0) {
            h += sy;
            to_y -= sy;
            sy = 0;
        }
        w = std::min(w, source_w - sx);
        h = std::min(h, source_h - sy);
    }
    // Now the target: cut what lies left of or above it (moving the source along), then what
    // lies beyond its right or bottom edge.
    if (to_x < 0) {
        w += to_x;
        sx -= to_x;
        to_x = 0;
    }
    if (to_y < 0) {
        h += to_y;
        sy -= to_y;
        to_y = 0;
    }
    w = std::min(w, target_w - to_x);
    h = std::min(h, target_h - to_y);
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    return BlitArea{{sx, sy, w, h}, to_x, to_y};
}

}  // namespace reference
