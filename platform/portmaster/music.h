#pragma once

#include "platform/music_output.h"

// The demo's music on a PortMaster handheld: the shared module player (base/module_player)
// renders the module in the desktop's format on SDL 2's audio thread, which plays it on the
// device's output; where the device wants another format SDL converts it. The demo's clock is the
// wall clock from the music's start, as on the console. It warns and stays silent when it cannot
// play.
extern const MusicOutput kPortmasterMusic;
