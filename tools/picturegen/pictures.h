#pragma once

#include "base/picture_catalogue.h"
#include "canvas.h"
#include "logo.h"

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

// The title's deep space, from its top to its bottom.
Gradient title_sky();
// The title logo's chrome, which the program's icon wears too.
LogoLook title_logo_look();

// The program's icon, `size` pixels square: the logo's first letter over the title's deep space,
// on a square with rounded corners (`shape` is its coverage, for the icon's transparency).
Canvas draw_icon(int size, Mask& shape);
