#include "platform/desktop/music_in_background.h"

#include <SDL.h>

#include <mutex>

namespace platform {

namespace {

// Shared with the set-up thread, which may still run while the process exits: never destroyed.
struct SetUp {
    const MusicOutput& (*start)() = nullptr;
    SDL_Thread* thread = nullptr;
    std::mutex lock;
    const MusicOutput* playing = nullptr;  // the chosen output, once started in time
    bool stopped = false;                  // the demo stopped its music
};
SetUp& set_up = *new SetUp;

const MusicOutput* playing() {
    const std::lock_guard<std::mutex> hold(set_up.lock);
    return set_up.playing;
}

int start_on_this_thread(void*) {
    const MusicOutput& output = set_up.start();
    {
        const std::lock_guard<std::mutex> hold(set_up.lock);
        if (!set_up.stopped) {
            set_up.playing = &output;
            return 0;
        }
    }
    output.stop();
    output.close();
    return 0;
}

bool already_started() {
    return true;
}

std::optional<SoundReport> heard() {
    const MusicOutput* output = playing();
    return output != nullptr ? output->heard() : std::nullopt;
}

void catch_up(std::int32_t ms) {
    if (const MusicOutput* output = playing()) {
        output->catch_up(ms);
    }
}

void stop() {
    const MusicOutput* output = nullptr;
    {
        const std::lock_guard<std::mutex> hold(set_up.lock);
        set_up.stopped = true;
        output = set_up.playing;
    }
    if (output != nullptr) {
        output->stop();
    }
}

void close() {
    if (const MusicOutput* output = playing()) {
        output->close();
    }
}

}  // namespace

const MusicOutput& started_in_background(const MusicOutput& (*start)()) {
    static constexpr MusicOutput kInBackground{already_started, heard, catch_up, stop, close};
    set_up.start = start;
    // One of SDL's threads: SDL frees what it keeps for a thread (the error it set as it tried
    // its audio drivers) only for a thread it made. It is never waited for.
    set_up.thread = SDL_CreateThread(start_on_this_thread, nullptr);
    if (set_up.thread == nullptr) {
        // No thread to be had (a process at its limit): the set-up waits here instead.
        start_on_this_thread(nullptr);
    }
    return kInBackground;
}

}  // namespace platform
