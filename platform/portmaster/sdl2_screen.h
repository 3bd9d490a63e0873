#pragma once

#include <cstdint>
#include <string>

// The device's screen, buttons and clock through its SDL 2. Free of SDL's headers, so that the
// platform's files that include the SDL subset's SDL.h can call it.
namespace portmaster {

// Fills the device's screen with a window of its own size showing a picture of `width` by
// `height`: scaled by the largest whole number that fits, centred on black, with sharp pixels
// (640x480 is exactly twice 320x240). False with SDL's reason when it cannot.
bool open_screen(int width, int height, std::string& reason);

// Shows a picture in 5-6-5 pixels, rows `pitch` bytes apart.
void show_picture(const std::uint16_t* pixels, int pitch);

// Takes SDL's events since the last call: true when the viewer asked to end the demo.
bool take_end_request();

// Milliseconds since SDL started.
std::uint32_t ticks();

}  // namespace portmaster
