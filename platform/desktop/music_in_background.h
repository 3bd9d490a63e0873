#pragma once

#include "platform/music_output.h"

namespace platform {

// Runs `start`, which chooses a music output and starts it, on a thread of its own, and returns
// at once an output that stands for it: silent and unreported until the chosen output plays,
// that output from then on. An output slow to open (a sound server that answers slowly or never)
// so holds neither the frames nor the way out: the demo's clock keeps the wall clock meanwhile.
// When the demo stops its music before the set-up is done, the process does not wait for it,
// and an output that starts after that is stopped and closed where it started.
const MusicOutput& started_in_background(const MusicOutput& (*start)());

}  // namespace platform
