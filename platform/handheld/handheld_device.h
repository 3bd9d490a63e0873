#pragma once

#include <SDL.h>

#include <span>

#include "platform/audio_format.h"

// What the demo needs to know of a handheld it runs on: each handheld is one value of this, and
// its platform's folder builds the shared handheld code around it.
struct HandheldDevice {
    // The joystick 0 button whose press or release ends the demo: the handheld's Start.
    Uint8 end_button;
    // The menu program the process becomes at the end, run in its own folder.
    const char* menu_folder;
    const char* menu_program;
    // The audio formats to open, best first: the next is tried when one cannot be had.
    std::span<const platform::AudioFormat> audio_formats;
    // Whether the demo's clock follows the sound as it is heard (taken to come a buffer after it
    // is mixed), or is the wall clock from the music's start alone.
    bool clock_follows_sound;
};

namespace platform {

// The handheld this build of the demo runs on, defined by its platform's folder.
extern const HandheldDevice kThisHandheld;

}  // namespace platform
