/*
 * Maps each picture role to the function that draws it, through a table indexed by the role's
 * numeric value and checked at compile time.
 */
#include <array>

#include "pictures.h"

namespace {

struct PictureDrawing {
    Picture role;
    Canvas (*draw)();
};

constexpr std::array<PictureDrawing, kPictureCount> kDrawings = {{
    {Picture::FirstWord, draw_first_word},
    {Picture::SecondWord, draw_second_word},
    {Picture::Title, draw_title},
    {Picture::Landscape, draw_landscape},
    {Picture::FirstCredit, draw_first_credit},
    {Picture::SecondCredit, draw_second_credit},
    {Picture::ThirdCredit, draw_third_credit},
    {Picture::End, draw_end},
}};

// One row for every role, in the catalogue's order: a role left out fails the build.
constexpr bool every_role_in_order() {
    for (std::size_t i = 0; i < kDrawings.size(); ++i) {
        // A row left out at the end is zero-filled, so its role no longer equals its index.
        if (kDrawings[i].role != static_cast<Picture>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(every_role_in_order());

}  // namespace

Canvas draw_picture(Picture role) {
    // The index is not checked, so role must be one of the catalogue's values.
    return kDrawings[static_cast<std::size_t>(role)].draw();
}
