#pragma once

#include <cstdint>
#include <limits>

#include "base/module_player.h"

// The demo's module for the platforms that feed the module player's samples to their sound
// themselves (the desktop's sound server, Web Audio, the console's sound device).

// Opens the demo's module in `player` at `rate`; a module file larger than `max_bytes` (more
// than the machine can hold) is refused. When it cannot, says why in one line and returns
// false: the demo runs silent.
bool open_demo_music(ModulePlayer& player, int rate,
                     std::uint64_t max_bytes = std::numeric_limits<std::uint64_t>::max());
