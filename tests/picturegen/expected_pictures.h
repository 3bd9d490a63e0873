#pragma once

#include <array>

#include "base/picture_catalogue.h"

// The size of each committed picture, as the scenes are built around it.
struct ExpectedPicture {
    Picture role;
    int width;
    int height;

    const char* file() const { return picture_file(role); }
};

inline constexpr std::array<ExpectedPicture, kPictureCount> kExpectedPictures = {{
    {Picture::FirstWord, 114, 19},
    {Picture::SecondWord, 102, 19},
    {Picture::Title, 320, 240},
    {Picture::Landscape, 320, 240},
    {Picture::FirstCredit, 155, 76},
    {Picture::SecondCredit, 155, 76},
    {Picture::ThirdCredit, 155, 69},
    {Picture::End, 320, 240},
}};
