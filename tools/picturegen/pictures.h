#pragma once

#include "base/picture_catalogue.h"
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

// The picture the demo shows in a role; its file name is the catalogue's.
Canvas draw_picture(Picture role);
