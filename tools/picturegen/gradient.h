#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "colour.h"

struct ColourStop {
    int32_t at;  // position 0..65536
    Rgb colour;
};

// A colour ramp through stops in increasing position, eased between stops so the joins
// don't show as creases.
class Gradient {
  public:
    Gradient(std::initializer_list<ColourStop> stops) : stops_(stops) {}

    Rgb at(int32_t t) const;
    // Position of v between lo and hi (clamped) on the ramp.
    Rgb between(int32_t v, int32_t lo, int32_t hi) const;

  private:
    std::vector<ColourStop> stops_;
};
