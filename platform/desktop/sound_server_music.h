#pragma once

#include "platform/music_output.h"

// The demo's music through a desktop's sound server, PulseAudio or PipeWire's PulseAudio service
// (libpulse): the module player renders it into a stream of the server's, and the server says how
// far it has played that stream and how long its output takes, so the demo's clock follows the
// sound as it is heard, with the server's real delay. Its start is false when there is no server
// or it refuses the connection or the stream, and says nothing then; a server that takes the
// connection but does not answer within seconds (a hung one) leaves the demo silent, with one
// line, since asking it again another way would only wait on it again. Its start waits on the
// server, so it runs beside the frames (platform/desktop/music.cpp); nothing here waits on the
// server once the music plays: a server that stops taking sound, or stops answering, cannot hold
// up the demo or its end, and one that goes away (restarted, or ended) is looked for again every
// second, the music coming back into it where the picture stands. It skips ahead from the next
// sound written, after what the server holds.
extern const MusicOutput kSoundServerMusic;
