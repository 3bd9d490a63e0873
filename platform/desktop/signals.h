#pragma once

namespace platform {

// Catches SIGINT, SIGTERM and SIGHUP, the usual ways to stop a program on a desktop (Ctrl-C,
// kill, a closed terminal), so they end the demo through its normal shutdown. Call before
// SDL_Init: SDL then leaves these signals alone.
void catch_stop_signals();

// True once, for the first of those signals to arrive.
bool take_stop_signal();

}  // namespace platform
