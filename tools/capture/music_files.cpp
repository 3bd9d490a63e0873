/*
 * Renders the music once in a forked child and cuts each requested WAV from that one buffer. The
 * string the callback returns is its outcome: empty after every write succeeded, otherwise the
 * reason.
 */
#include "tools/capture/music_files.h"

#include <cstdio>

#include "tools/capture/child_process.h"
#include "tools/capture/music_render.h"
#include "tools/capture/wav_file.h"

bool write_music_files(const std::string& module_path, int sample_rate,
                       const std::vector<WavRequest>& requests, std::string& error) {
    return run_forked(
        [&]() -> std::string {
            // The demo halts the music at its end, so nothing past it is rendered.
            std::string warning;
            const StereoSamples music = render_music(module_path, sample_rate,
                                                     whole_demo_sound(sample_rate).count, warning);
            // A module that fails to load or play is no error here: the buffer is then all zeros,
            // and the files are still written.
            if (!warning.empty()) {
                std::fprintf(stderr, "zentrova-capture: %s; the sound is silent\n",
                             warning.c_str());
            }
            std::string reason;
            // The first failed write ends the loop, so later requests are not attempted.
            for (const WavRequest& request : requests) {
                if (!write_wav(request.path, request.shown_name, sample_rate, music,
                               request.span.first, request.span.count, reason)) {
                    return reason;
                }
            }
            return {};
        },
        error);
}
