/*
 * Draws capitals by sweeping a square pen along polylines stored as text. A glyph's design is
 * looked up and parsed, its grid points are scaled into the requested box, and each pixel is
 * sampled 64 times against the resulting segments to get its coverage. Text functions lay glyphs
 * side by side with the same width rule that measures a line, so measuring first and drawing after
 * agree. Positions and sizes are in 1/kSub pixel; only the mask is in whole pixels.
 */
#include "stroke_font.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

struct GlyphDesign {
    char c;
    int units;
    // Polylines of "x,y" grid points; '|' starts a new polyline. y runs down, 0 to 12.
    std::string_view strokes;
};

// Each letter designed on its grid: 45-degree chamfers of two units on the round letters,
// a middle bar at 6, slightly raised bowls on P and R so their legs have room.
constexpr GlyphDesign kGlyphs[] = {
    {'A', 8, "0,12 0,2 2,0 6,0 8,2 8,12|0,7 8,7"},
    {'B', 8, "0,6 6,6 8,8 8,10 6,12 0,12 0,0 5,0 7,2 7,4 5,6"},
    {'C', 8, "8,0 2,0 0,2 0,10 2,12 8,12"},
    {'D', 8, "0,0 6,0 8,2 8,10 6,12 0,12 0,0"},
    {'E', 8, "8,0 0,0 0,12 8,12|0,6 6,6"},
    {'F', 8, "8,0 0,0 0,12|0,6 6,6"},
    {'G', 8, "8,0 2,0 0,2 0,10 2,12 8,12 8,6 4,6"},
    {'H', 8, "0,0 0,12|8,0 8,12|0,6 8,6"},
    {'I', 4, "0,0 4,0|2,0 2,12|0,12 4,12"},
    {'J', 8, "8,0 8,10 6,12 2,12 0,10 0,8"},
    {'K', 8, "0,0 0,12|0,6 3,6 8,0|3,6 8,12"},
    {'L', 8, "0,0 0,12 8,12"},
    {'M', 10, "0,12 0,0 5,6 10,0 10,12"},
    {'N', 8, "0,12 0,0 8,12 8,0"},
    {'O', 8, "2,0 6,0 8,2 8,10 6,12 2,12 0,10 0,2 2,0"},
    {'P', 8, "0,12 0,0 6,0 8,2 8,5 6,7 0,7"},
    {'Q', 8, "2,0 6,0 8,2 8,10 6,12 2,12 0,10 0,2 2,0|4,8 8,12"},
    {'R', 8, "0,12 0,0 6,0 8,2 8,5 6,7 0,7|4,7 8,11 8,12"},
    {'S', 8, "8,0 2,0 0,2 0,4 2,6 6,6 8,8 8,10 6,12 0,12"},
    {'T', 8, "0,0 8,0|4,0 4,12"},
    {'U', 8, "0,0 0,10 2,12 6,12 8,10 8,0"},
    {'V', 8, "0,0 0,5 4,12 8,5 8,0"},
    {'W', 10, "0,0 0,12 5,6 10,12 10,0"},
    {'X', 8, "0,0 0,1 8,11 8,12|8,0 8,1 0,11 0,12"},
    {'Y', 8, "0,0 0,2 4,6 8,2 8,0|4,6 4,12"},
    {'Z', 8, "0,0 8,0 8,2 0,10 0,12 8,12"},
    {'.', 0, "0,12 0,12"},
    {'!', 0, "0,0 0,8|0,12 0,12"},
    {'-', 6, "0,6 6,6"},
    {'\'', 0, "0,0 0,3"},
    {' ', 4, ""},
};

// Matches exactly, so lower-case letters and other characters without a design give nullptr.
const GlyphDesign* find_design(char c) {
    for (const GlyphDesign& g : kGlyphs) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr;
}

struct Point {
    int x;
    int y;
};

std::vector<std::vector<Point>> parse_polylines(std::string_view strokes) {
    // Starts with one empty polyline, so the blank design of a space yields a line without points
    // and later no segments.
    std::vector<std::vector<Point>> lines(1);
    std::size_t i = 0;
    auto read_int = [&]() {
        int v = 0;
        while (i < strokes.size() && strokes[i] >= '0' && strokes[i] <= '9') {
            v = v * 10 + (strokes[i] - '0');
            ++i;
        }
        return v;
    };
    while (i < strokes.size()) {
        const char ch = strokes[i];
        if (ch == '|') {
            lines.emplace_back();
            ++i;
        } else if (ch == ' ') {
            ++i;
        } else {
            const int x = read_int();
            // Stepping over the separator also guarantees that the loop advances. The designs must
            // be well formed, as nothing here checks them.
            ++i;  // the comma
            const int y = read_int();
            lines.back().push_back({x, y});
        }
    }
    return lines;
}

// Fractions n / d with d > 0 bound the segment parameter t.
struct Bound {
    int64_t n;
    int64_t d;
};

// Compares the fractions by cross-multiplying, which is exact but holds only because both
// denominators are positive.
bool not_above(Bound lo, Bound hi) {
    return lo.n * hi.d <= hi.n * lo.d;
}

// Whether p lies in the area swept by a square of half-size r moving from a to b.
bool in_square_pen(Point p, Point a, Point b, int r) {
    // Each row is a range for t: the first is the segment itself, 0..1, the others are when the
    // pen covers p along x and along y. The point is inside if some t lies in all three. For a =
    // (0,0), b = (100,0), r = 10, the point (105,5) gives x bounds 95/100..115/100, which overlap
    // 0..1; (111,5) starts at 101/100 and misses.
    Bound lows[3] = {{0, 1}, {0, 1}, {0, 1}};
    Bound highs[3] = {{1, 1}, {1, 1}, {1, 1}};
    const int deltas[2] = {b.x - a.x, b.y - a.y};
    const int offsets[2] = {p.x - a.x, p.y - a.y};
    for (int axis = 0; axis < 2; ++axis) {
        int d = deltas[axis];
        int u = offsets[axis];
        // Without movement on this axis the pen covers p at every t or at none, so the default
        // 0..1 range can stay.
        if (d == 0) {
            if (u < -r || u > r) {
                return false;
            }
            continue;
        }
        // Mirroring the axis keeps the denominator positive and the lower bound below the upper
        // one.
        if (d < 0) {
            d = -d;
            u = -u;
        }
        lows[axis + 1] = {u - r, d};
        highs[axis + 1] = {u + r, d};
    }
    for (const Bound& lo : lows) {
        for (const Bound& hi : highs) {
            if (!not_above(lo, hi)) {
                return false;
            }
        }
    }
    return true;
}

struct Segment {
    Point a;
    Point b;
};

}  // namespace

int glyph_units(char c) {
    const GlyphDesign* g = find_design(c);
    // An unknown character also gets 0, so in a line of text it still takes up the pen's width
    // plus spacing, though nothing is drawn.
    return g ? g->units : 0;
}

void draw_glyph(Mask& mask, char c, int x, int y, int width, int height, int pen) {
    const GlyphDesign* g = find_design(c);
    if (g == nullptr) {
        return;
    }
    // Grid point -> sub-pixel position of the pen's centre.
    const int inner_w = width - 2 * pen;
    // The path is inset by `pen` on every side, so the pen's outer edge meets the box.
    const int inner_h = height - 2 * pen;
    auto place = [&](Point q) {
        // Glyphs of zero units have no width to scale by; their path stays at one pen's width from
        // the left, which also avoids dividing by zero.
        const int px = g->units == 0 ? x + pen : x + pen + q.x * inner_w / g->units;
        return Point{px, y + pen + q.y * inner_h / 12};
    };
    std::vector<Segment> segments;
    for (const std::vector<Point>& line : parse_polylines(g->strokes)) {
        // A repeated point, as in the design of '.', makes a segment of zero length, which the pen
        // turns into a square dot.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            segments.push_back({place(line[i]), place(line[i + 1])});
        }
    }
    if (segments.empty()) {
        return;
    }
    const int left = (x - kSub) / kSub;
    const int top = (y - kSub) / kSub;
    const int right = (x + width) / kSub + 1;
    const int bottom = (y + height) / kSub + 1;
    constexpr int kSamples = 8;  // per axis: 64 samples per pixel
    for (int py = std::max(top, 0); py <= bottom; ++py) {
        for (int px = std::max(left, 0); px <= right; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the middle of their 8-unit steps: 4, 12, up to 60 of the
                    // pixel's 64.
                    const Point s{px * kSub + (2 * sx + 1) * kSub / (2 * kSamples),
                                  py * kSub + (2 * sy + 1) * kSub / (2 * kSamples)};
                    for (const Segment& seg : segments) {
                        if (in_square_pen(s, seg.a, seg.b, pen)) {
                            ++hits;
                            // One hit per sample, so places where strokes cross or join are not
                            // counted twice.
                            break;
                        }
                    }
                }
            }
            if (hits > 0) {
                // Adding 32 rounds to nearest: 32 hits give 128 and all 64 give 255.
                mask.merge(px, py, (hits * 255 + 32) / 64);
            }
        }
    }
}

int glyph_width(char c, const TextStyle& style) {
    // The grid sets the length of the pen's path, and half a stroke sticks out at each end: 8
    // units of 192 with a pen of 192 make 1920, or 30 pixels.
    return glyph_units(c) * style.unit_x + 2 * style.pen;
}

int text_width(std::string_view text, const TextStyle& style) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Spacing goes only between glyphs, so centring by this width is not thrown off by a gap
        // after the last one; empty text is 0 wide.
        width += glyph_width(text[i], style) + (i + 1 < text.size() ? style.spacing : 0);
    }
    return width;
}

void draw_text(Mask& mask, std::string_view text, int x, int y, const TextStyle& style) {
    for (char c : text) {
        const int w = glyph_width(c, style);
        draw_glyph(mask, c, x, y, w, style.height, style.pen);
        x += w + style.spacing;
    }
}
