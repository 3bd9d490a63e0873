/*
 * Finds the first stop at or beyond a position and mixes it with the one before; positions outside
 * the stops take the nearest end colour, so at least one stop is needed.
 */
#include "gradient.h"

#include "tools/common/fixed_math.h"

Rgb Gradient::at(int32_t t) const {
    if (t <= stops_.front().at) {
        return stops_.front().colour;
    }
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].at) {
            const ColourStop& a = stops_[i - 1];
            const ColourStop& b = stops_[i];
            // For t 5000 between stops at 0 and 20000, ramp16 gives 16384 and the easing lowers it
            // to 10240.
            return mix(a.colour, b.colour, smoothstep16(ramp16(t, a.at, b.at)));
        }
    }
    return stops_.back().colour;
}

Rgb Gradient::between(int32_t v, int32_t lo, int32_t hi) const {
    return at(ramp16(v, lo, hi));
}
