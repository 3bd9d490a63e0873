#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

// The demo's eight pictures, each drawn by its own routine.
Canvas draw_first_word();   // MOLQUIST word strip
Canvas draw_second_word();  // PRESENT word strip
Canvas draw_title();        // ZENTROVA title picture
Canvas draw_landscape();    // the waterfall
Canvas draw_first_credit();
Canvas draw_second_credit();
Canvas draw_third_credit();
Canvas draw_end();

struct PictureEntry {
    std::string file_name;
    std::function<Canvas()> draw;
};

// In the order the demo loads them.
const std::vector<PictureEntry>& picture_catalogue();
