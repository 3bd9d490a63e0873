#pragma once

namespace platform {

// Xlib ends the process with exit() when its connection to the X server breaks (the server
// ends, the user logs out, an ssh -X link drops). exit() would run the demo's teardown while
// SDL's audio thread still mixes the music being torn down, and the process could crash. Once
// this is called, such a loss ends the process at once with status 1 and one line,
// "zentrova: the display closed: ...". Call once SDL's video has started: SDL loads Xlib
// itself, and nothing is done here when it shows the demo through something else.
void end_at_once_when_display_closes();

// Full screen is asked of the window manager; on an X server without one (a kiosk, a machine
// started straight into the demo) the window would stay 320x240 in the middle of the screen.
// There the demo's window is made to cover the screen itself, and SDL letterboxes the picture
// into it as it does in a window manager's full screen. Call once the full-screen video mode is
// set; nothing is done on a display that is not X or where a window manager runs.
void fill_screen_without_window_manager();

// Why no display could be opened, naming the one the environment asked for, when SDL fell back
// to its `driver` that shows nothing.
const char* no_display_reason(const char* driver);

}  // namespace platform
