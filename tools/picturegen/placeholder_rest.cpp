/*
 * Returns bare canvases of fixed size, without drawing anything on them.
 */
#include "pictures.h"
Canvas draw_first_credit() { return Canvas(155, 76); }
Canvas draw_second_credit() { return Canvas(155, 76); }
Canvas draw_third_credit() { return Canvas(155, 69); }
Canvas draw_end() { return Canvas(320, 240); }
