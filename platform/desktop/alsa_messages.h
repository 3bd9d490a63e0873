#pragma once

namespace platform {

// ALSA's library prints its own errors on standard error as SDL's ALSA driver probes it: sixteen
// "ALSA lib ..." lines where there is no sound card, two where its pulse plugin finds no server.
// The demo says in one line what came of its sound, so ALSA is given a handler that says nothing,
// in the library SDL loads, where there is one.
void silence_alsa_messages();

}  // namespace platform
