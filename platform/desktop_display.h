#pragma once

namespace platform {

// Xlib ends the process with exit() when its connection to the X server breaks (the server
// ends, the user logs out, an ssh -X link drops). exit() would run the demo's teardown while
// SDL's audio thread still mixes the music being torn down, and the process could crash. Once
// this is called, such a loss ends the process at once with status 1 and one line,
// "zentrova: the display closed: ...". Call once SDL's video has started: SDL loads Xlib
// itself, and nothing is done here when it shows the demo through something else.
void end_at_once_when_display_closes();

// Why no display could be opened, naming the one the environment asked for, when SDL fell back
// to its `driver` that shows nothing.
const char* no_display_reason(const char* driver);

}  // namespace platform
