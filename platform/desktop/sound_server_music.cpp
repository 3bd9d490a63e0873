#include "platform/desktop/sound_server_music.h"

#include <SDL.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "base/module_player.h"
#include "platform/audio_format.h"
#include "platform/module_feed/module_feed.h"

namespace {

constexpr int kChannels = 2;
constexpr std::size_t kBytesPerFrame = kChannels * sizeof(std::int16_t);
// The server is asked to hold about this much sound ahead of what is heard: the clock needs no
// short buffer, since the server says how long it is, and a long one rides out a busy machine.
constexpr pa_usec_t kLatencyUs = 80 * PA_USEC_PER_MSEC;
// How often the server is asked where it stands. A report runs on for half as long again before
// the sound counts as stalled.
constexpr pa_usec_t kTimingIntervalUs = 25 * PA_USEC_PER_MSEC;
constexpr std::int32_t kRunsOnMs = 38;
// How long the server is given to answer, to take the stream and to start it. The music is set
// up beside the frames, so a slow server is waited for; one that has not answered by then is
// taken to be hung.
constexpr pa_usec_t kAnswerUs = 5000 * PA_USEC_PER_MSEC;
// How often a server that went away while the music played is looked for again.
constexpr pa_usec_t kRetryUs = 1000 * PA_USEC_PER_MSEC;
// The module is rendered, and skipped, this many frames at a time.
constexpr std::int64_t kChunkFrames = 4096;

// From frame `at` of the stream on, the music is `ahead` frames further than the stream.
struct Skip {
    std::int64_t at;
    std::int64_t ahead;
};

// Everything but `report` belongs to the server's thread, or to whoever holds its lock.
// Never destroyed: a start still waiting on the server when the demo ends is not waited for,
// and may find it while the process exits.
struct Player {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* timer = nullptr;
    pa_time_event* retry = nullptr;
    bool playing = false;  // started: a server lost from then on is looked for again
    bool timed_out = false;
    bool timing_asked = false;
    int rate = 0;
    ModulePlayer module;
    bool module_ended = false;
    std::int64_t stream_start = 0;  // the music's frame at the stream's first
    std::int64_t frames_written = 0;
    std::int64_t frames_to_skip = 0;
    std::vector<Skip> skips;
    // The latest report when the stream went, to take the music up again where the picture
    // stands when a new stream plays.
    std::optional<SoundReport> lost;
    std::vector<std::int16_t> scratch;

    // The latest report, read by the demo's thread.
    std::mutex report_lock;
    std::optional<SoundReport> report;
};

Player& player = *new Player;

void signal_waiter(void* = nullptr) {
    pa_threaded_mainloop_signal(player.loop, 0);
}

void on_answer_timeout(pa_mainloop_api*, pa_time_event*, const timeval*, void*) {
    player.timed_out = true;
    signal_waiter();
}

// How the server met a request: it did it; it is not there or refused, so that SDL_mixer may try
// its own ways; or it did not answer in time.
enum class Answer { done, refused, none };

// Waits, with the lock held, until `ready` is true, `failed` is true or the server has taken too
// long.
template <typename Ready, typename Failed>
Answer wait_for(Ready ready, Failed failed) {
    player.timed_out = false;
    pa_time_event* timeout = pa_context_rttime_new(player.context, pa_rtclock_now() + kAnswerUs,
                                                   on_answer_timeout, nullptr);
    while (!ready() && !failed() && !player.timed_out) {
        pa_threaded_mainloop_wait(player.loop);
    }
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(player.loop);
    api->time_free(timeout);
    return ready() ? Answer::done : failed() ? Answer::refused : Answer::none;
}

// The music's frame heard when the stream's frame `frame` is.
std::int64_t music_frame(std::int64_t frame) {
    std::int64_t music = player.stream_start + frame;
    for (const Skip& skip : player.skips) {
        if (skip.at <= frame) {
            music += skip.ahead;
        }
    }
    return music;
}

// Renders `count` frames of the music into `samples`; silence after its end.
void render(std::int16_t* samples, std::int64_t count) {
    std::int64_t done = 0;
    if (!player.module_ended) {
        done = player.module.render(samples, count);
        player.module_ended = done < count;
    }
    std::fill(samples + kChannels * done, samples + kChannels * count, std::int16_t{0});
}

// The server asks for sound: the music, after any skip the clock asked for.
void on_writable(pa_stream* stream, std::size_t bytes, void*) {
    while (player.frames_to_skip > 0 && !player.module_ended) {
        const std::int64_t count = std::min(player.frames_to_skip, kChunkFrames);
        player.scratch.resize(static_cast<std::size_t>(kChannels * count));
        render(player.scratch.data(), count);
        player.frames_to_skip -= count;
        if (player.skips.empty() || player.skips.back().at != player.frames_written) {
            player.skips.push_back({player.frames_written, 0});
        }
        player.skips.back().ahead += count;
    }
    player.frames_to_skip = 0;
    while (bytes >= kBytesPerFrame) {
        void* data = nullptr;
        std::size_t size = std::min<std::size_t>(bytes, kChunkFrames * kBytesPerFrame);
        if (pa_stream_begin_write(stream, &data, &size) < 0) {
            return;
        }
        if (data == nullptr || size < kBytesPerFrame) {
            pa_stream_cancel_write(stream);
            return;
        }
        const auto frames = static_cast<std::int64_t>(size / kBytesPerFrame);
        render(static_cast<std::int16_t*>(data), frames);
        if (pa_stream_write(stream, data, frames * kBytesPerFrame, nullptr, 0, PA_SEEK_RELATIVE) <
            0) {
            return;
        }
        player.frames_written += frames;
        bytes -= frames * kBytesPerFrame;
    }
}

// The server's timing: how much of the stream it has taken and how long its output holds sound
// before it is heard, as of a moment it stamps. The sound heard then is what it has taken less
// what its output holds.
void on_timing(pa_stream* stream, int success, void*) {
    player.timing_asked = false;
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (timing == nullptr || timing->read_index_corrupt) {
        return;
    }
    const std::int64_t taken =
        std::max<std::int64_t>(timing->read_index, 0) / static_cast<std::int64_t>(kBytesPerFrame);
    const auto held = static_cast<std::int64_t>(timing->sink_usec * player.rate / PA_USEC_PER_SEC);
    // Before the stream's first sound is heard, how long until it is.
    const std::int64_t heard_ms = music_frame(taken - held) * 1000 / player.rate;
    const auto age_ms = static_cast<Uint32>(pa_timeval_age(&timing->timestamp) / PA_USEC_PER_MSEC);
    const std::lock_guard<std::mutex> hold(player.report_lock);
    player.report =
        SoundReport{static_cast<std::int32_t>(heard_ms), SDL_GetTicks() - age_ms, kRunsOnMs};
}

// Asks for the server's timing every interval, one question at a time: a server that does not
// answer is not asked again until it does.
void on_timer(pa_mainloop_api*, pa_time_event* timer, const timeval*, void*) {
    if (player.stream != nullptr && !player.timing_asked) {
        if (pa_operation* asked = pa_stream_update_timing_info(player.stream, on_timing, nullptr)) {
            player.timing_asked = true;
            pa_operation_unref(asked);
        }
    }
    pa_context_rttime_restart(player.context, timer, pa_rtclock_now() + kTimingIntervalUs);
}

// A new stream, once the server has made it, plays from where the picture went on without the
// one before it: the wall clock from the last sound heard.
void skip_to_picture() {
    if (!player.lost) {
        return;
    }
    const auto since = static_cast<std::int64_t>(SDL_GetTicks() - player.lost->at_ticks);
    const std::int64_t picture = (player.lost->heard_ms + since) * player.rate / 1000;
    player.frames_to_skip +=
        std::max<std::int64_t>(picture - music_frame(player.frames_written), 0);
    player.lost.reset();
}

// The stream's timing is asked for from when the server has made it. A stream that fails, or a
// server that goes, ends the reports: the clock goes on without them.
void on_stream_state(pa_stream* stream, void*) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY && player.timer == nullptr) {
        player.timer = pa_context_rttime_new(player.context, pa_rtclock_now(), on_timer, nullptr);
        skip_to_picture();
    } else if (!PA_STREAM_IS_GOOD(state)) {
        const std::lock_guard<std::mutex> hold(player.report_lock);
        player.lost = player.report ? player.report : player.lost;
        player.report.reset();
    }
    signal_waiter();
}

// Asks the server for a stream, which plays the music on from where it stands once the server
// has made it; false when it cannot even be asked.
bool ask_for_stream() {
    player.stream_start = music_frame(player.frames_written);
    player.frames_written = 0;
    player.skips.clear();
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(player.rate),
                                kChannels};
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    player.stream =
        pa_stream_new_with_proplist(player.context, "Music", &format, nullptr, properties);
    pa_proplist_free(properties);
    if (player.stream == nullptr) {
        return false;
    }
    pa_stream_set_state_callback(player.stream, on_stream_state, nullptr);
    pa_stream_set_write_callback(player.stream, on_writable, nullptr);
    const auto unset = static_cast<std::uint32_t>(-1);
    const pa_buffer_attr buffer{unset,
                                static_cast<std::uint32_t>(pa_usec_to_bytes(kLatencyUs, &format)),
                                unset, unset, unset};
    return pa_stream_connect_playback(player.stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY,
                                      nullptr, nullptr) >= 0;
}

void drop_stream() {
    if (player.timer != nullptr) {
        pa_threaded_mainloop_get_api(player.loop)->time_free(player.timer);
        player.timer = nullptr;
    }
    if (player.stream != nullptr) {
        pa_stream_set_state_callback(player.stream, nullptr, nullptr);
        pa_stream_set_write_callback(player.stream, nullptr, nullptr);
        pa_stream_disconnect(player.stream);
        pa_stream_unref(player.stream);
        player.stream = nullptr;
    }
    const std::lock_guard<std::mutex> hold(player.report_lock);
    player.report.reset();
}

bool connect_context();

void on_retry(pa_mainloop_api* api, pa_time_event* retry, const timeval*, void*);

// Once the music plays, a server that goes away (restarted, or ended) is looked for again every
// kRetryUs, so the music comes back with it.
void look_for_server_again() {
    if (player.retry != nullptr) {
        return;
    }
    timeval at{};
    pa_timeval_add(pa_gettimeofday(&at), kRetryUs);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(player.loop);
    player.retry = api->time_new(api, &at, on_retry, nullptr);
}

void stop_looking_for_server() {
    if (player.retry != nullptr) {
        pa_threaded_mainloop_get_api(player.loop)->time_free(player.retry);
        player.retry = nullptr;
    }
}

void on_context_state(pa_context* context, void*) {
    const pa_context_state_t state = pa_context_get_state(context);
    if (player.playing && state == PA_CONTEXT_READY && player.stream == nullptr) {
        if (!ask_for_stream()) {
            drop_stream();
        }
    } else if (player.playing && !PA_CONTEXT_IS_GOOD(state)) {
        look_for_server_again();
    }
    signal_waiter();
}

void release_context() {
    if (player.context != nullptr) {
        pa_context_set_state_callback(player.context, nullptr, nullptr);
        pa_context_disconnect(player.context);
        pa_context_unref(player.context);
        player.context = nullptr;
    }
}

// A context of the demo's, connecting to the server; false when it cannot even try.
bool connect_context() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Zentrova");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "zentrova");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    player.context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(player.loop),
                                                  "Zentrova", properties);
    pa_proplist_free(properties);
    if (player.context == nullptr) {
        return false;
    }
    pa_context_set_state_callback(player.context, on_context_state, nullptr);
    // No server is started for the demo: without one, SDL_mixer plays it.
    return pa_context_connect(player.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

void on_retry(pa_mainloop_api* api, pa_time_event* retry, const timeval*, void*) {
    api->time_free(retry);
    player.retry = nullptr;
    drop_stream();
    release_context();
    if (!connect_context()) {
        look_for_server_again();
    }
}

Answer connect() {
    player.loop = pa_threaded_mainloop_new();
    if (player.loop == nullptr || !connect_context() ||
        pa_threaded_mainloop_start(player.loop) < 0) {
        return Answer::refused;
    }
    pa_threaded_mainloop_lock(player.loop);
    const Answer answer =
        wait_for([] { return pa_context_get_state(player.context) == PA_CONTEXT_READY; },
                 [] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(player.context)); });
    pa_threaded_mainloop_unlock(player.loop);
    return answer;
}

// Opens the stream, with the lock held; the music starts as soon as the server takes it.
Answer open_stream() {
    if (!ask_for_stream()) {
        return Answer::refused;
    }
    return wait_for([] { return pa_stream_get_state(player.stream) == PA_STREAM_READY; },
                    [] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(player.stream)); });
}

void close();

// The server the context was given, as the user would name it.
std::string server_name() {
    pa_threaded_mainloop_lock(player.loop);
    const char* name = pa_context_get_server(player.context);
    std::string named = name != nullptr ? name : "";
    pa_threaded_mainloop_unlock(player.loop);
    return named;
}

// Connects to the server and starts the module, rendered at the desktop's rate. A server that is
// there but does not answer is not asked again another way (SDL's PulseAudio driver and ALSA's
// pulse plugin would each wait half a minute on it): the demo runs silent.
bool start() {
    Answer answer = connect();
    if (answer == Answer::done) {
        player.rate = platform::kDesktopAudio.rate;
        if (!open_demo_music(player.module, player.rate)) {
            return true;
        }
        pa_threaded_mainloop_lock(player.loop);
        answer = open_stream();
        player.playing = answer == Answer::done;
        if (!player.playing) {
            drop_stream();
        }
        pa_threaded_mainloop_unlock(player.loop);
        if (answer != Answer::done) {
            player.module.close();
        }
    }
    if (answer == Answer::none) {
        std::fprintf(stderr, "zentrova: the sound server %s does not answer, running silent\n",
                     server_name().c_str());
    }
    if (answer != Answer::done) {
        close();
    }
    return answer != Answer::refused;
}

std::optional<SoundReport> heard() {
    const std::lock_guard<std::mutex> hold(player.report_lock);
    return player.report;
}

void catch_up(std::int32_t ms) {
    if (player.loop == nullptr || ms <= 0) {
        return;
    }
    pa_threaded_mainloop_lock(player.loop);
    player.frames_to_skip += static_cast<std::int64_t>(ms) * player.rate / 1000;
    pa_threaded_mainloop_unlock(player.loop);
}

void stop() {
    if (player.loop != nullptr) {
        pa_threaded_mainloop_lock(player.loop);
        player.playing = false;
        stop_looking_for_server();
        drop_stream();
        pa_threaded_mainloop_unlock(player.loop);
    }
    player.module.close();
}

void close() {
    if (player.loop == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(player.loop);
    player.playing = false;
    stop_looking_for_server();
    drop_stream();
    release_context();
    pa_threaded_mainloop_unlock(player.loop);
    pa_threaded_mainloop_stop(player.loop);
    pa_threaded_mainloop_free(player.loop);
    player.loop = nullptr;
}

}  // namespace

const MusicOutput kSoundServerMusic{start, heard, catch_up, stop, close};
