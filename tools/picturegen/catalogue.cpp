#include "pictures.h"

const std::vector<PictureEntry>& picture_catalogue() {
    static const std::vector<PictureEntry> catalogue = {
        {"molquist.bmp", draw_first_word},   {"present.bmp", draw_second_word},
        {"zentrova.bmp", draw_title},        {"waterfall.bmp", draw_landscape},
        {"tarvelin.bmp", draw_first_credit}, {"bexomunder.bmp", draw_second_credit},
        {"gorpa.bmp", draw_third_credit},    {"wumble.bmp", draw_end},
    };
    return catalogue;
}
