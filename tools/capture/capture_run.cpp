#include "tools/capture/capture_run.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "base/block_table.h"
#include "base/noise_generator.h"
#include "base/picture_catalogue.h"
#include "base/screen_format.h"
#include "base/standard_output.h"
#include "base/timeline.h"
#include "shell/layer_table.h"
#include "tools/capture/capture_summary.h"
#include "tools/capture/headless_demo.h"
#include "tools/capture/interrupt_cleanup.h"
#include "tools/capture/music_files.h"
#include "tools/capture/pending_file.h"
#include "tools/capture/png_frame_queue.h"
#include "tools/capture/progress_bar.h"
#include "tools/capture/video_encoder.h"

namespace {

// Prints a failure as one message (ffmpeg's own lines may follow it) and gives status 1.
int fail(std::string message) {
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    std::fprintf(stderr, "zentrova-capture: %s\n", message.c_str());
    return 1;
}

// False with the system's reason when the table could not all be written (a full disk, a
// closed standard output).
void print_table(const BlockDelayTable& delays) {
    for (int row = 0; row < kBlockRows; ++row) {
        for (int column = 0; column < kBlockColumns; ++column) {
            std::printf(column == 0 ? "%d" : " %d", delays[row * kBlockColumns + column]);
        }
        std::printf("\n");
    }
}

// The timeline as the measuring scripts read it: "screen W H", "music_start MS", "demo_end MS",
// then "layer START END NAME" for each row of the layer table, in drawing order.
void print_timeline() {
    std::printf("screen %d %d\nmusic_start %d\ndemo_end %d\n", kScreenWidth, kScreenHeight,
                timeline::kMusicStart, timeline::kDemoEnd);
    for (const LayerRow& layer : kLayerTable) {
        std::printf("layer %d %d %.*s\n", layer.window.start, layer.window.end,
                    static_cast<int>(layer.name.size()), layer.name.data());
    }
}

std::string frame_name(std::int32_t demo_time) {
    char name[32];
    std::snprintf(name, sizeof name, "t%06d.png", demo_time);
    return name;
}

std::string frame_path(const std::string& dir, std::int32_t demo_time) {
    return dir + "/" + frame_name(demo_time);
}

// The outputs under their temporary names until every one of them is whole.
struct PendingOutputs {
    std::optional<PendingFile> wav;
    std::optional<PendingFile> video;
    std::optional<PendingFile> video_sound;  // the music under the video's frames
    std::string ffmpeg;
    std::vector<std::filesystem::path> made_folders;  // the frames' folder and any made for it
    std::set<std::string> older_frames;  // the frames' names that were there before the capture
};

// Undoes what a failed capture did to the frames' folder: removes the frames it wrote under new
// names (those it wrote over older ones stay, whole), then the folders it made, deepest first, as
// long as they are empty.
void remove_written_frames(const CaptureOptions& options, const FrameSpan& span,
                           const PendingOutputs& outputs) {
    if (options.frames_dir.empty()) {
        return;
    }
    for (std::size_t i = span.first; i < span.end; ++i) {
        const std::int32_t demo_time = options.schedule[i];
        if (!outputs.older_frames.contains(frame_name(demo_time))) {
            unlink(frame_path(options.frames_dir, demo_time).c_str());
        }
    }
    for (const auto& folder : outputs.made_folders) {
        if (rmdir(folder.c_str()) != 0) {
            break;
        }
    }
}

// The frames an earlier capture left in the folder: a capture at another rate would mix with
// them.
std::set<std::string> older_frames(const std::string& dir) {
    std::set<std::string> names;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(dir, failure)) {
        // A frame's name is the one frame_name gives its demo time.
        const std::string name = entry.path().filename().string();
        std::int32_t demo_time = 0;
        if (std::sscanf(name.c_str(), "t%d.png", &demo_time) == 1 &&
            frame_name(demo_time) == name) {
            names.insert(name);
        }
    }
    return names;
}

// Makes the frames' folder if it is not there yet, and checks that frames can be made in it.
bool prepare_frames_folder(const std::string& dir, PendingOutputs& outputs, std::string& error) {
    std::error_code failure;
    for (std::filesystem::path folder = std::filesystem::absolute(dir, failure).lexically_normal();
         !failure && folder.has_relative_path() && !std::filesystem::exists(folder, failure);
         folder = folder.parent_path()) {
        outputs.made_folders.push_back(folder);
    }
    outputs.older_frames = older_frames(dir);
    if (const std::size_t older = outputs.older_frames.size(); older > 0) {
        std::fprintf(stderr,
                     "zentrova-capture: %s already holds %zu frame%s from before; those at the "
                     "demo times of this capture are replaced, the others stay\n",
                     dir.c_str(), older, older == 1 ? "" : "s");
    }
    failure.clear();
    std::filesystem::create_directories(dir, failure);
    if (!failure && access(dir.c_str(), W_OK | X_OK) != 0) {
        failure.assign(errno, std::generic_category());
    }
    if (failure) {
        error = "cannot write frames in " + dir + ": " + failure.message();
        return false;
    }
    return true;
}

// Checks and reserves every output first, so a missing encoder or an output that cannot be
// written stops the capture before any work.
bool reserve_outputs(const CaptureOptions& options, PendingOutputs& outputs, std::string& error) {
    if (!options.video_path.empty()) {
        const auto ffmpeg = find_program("ffmpeg");
        if (!ffmpeg) {
            error =
                "--video needs the ffmpeg program: install the Debian package \"ffmpeg\" "
                "(apt-get install ffmpeg)";
            return false;
        }
        outputs.ffmpeg = *ffmpeg;
        outputs.video = PendingFile::for_output(options.video_path, error);
        if (!outputs.video) {
            return false;
        }
        outputs.video_sound = PendingFile::scratch("the video's sound", error);
        if (!outputs.video_sound) {
            return false;
        }
    }
    if (!options.wav_path.empty()) {
        outputs.wav = PendingFile::for_output(options.wav_path, error);
        if (!outputs.wav) {
            return false;
        }
    }
    return options.frames_dir.empty() || prepare_frames_folder(options.frames_dir, outputs, error);
}

bool write_music(const CaptureOptions& options, const FrameSpan& span,
                 const PendingOutputs& outputs, std::string& error) {
    std::vector<WavRequest> requests;
    if (outputs.wav) {
        requests.push_back({outputs.wav->path(), outputs.wav->shown_name(),
                            whole_demo_sound(options.sample_rate)});
    }
    if (outputs.video_sound) {
        requests.push_back({outputs.video_sound->path(), outputs.video_sound->shown_name(),
                            sound_under_frames(span, options.fps, options.sample_rate)});
    }
    return requests.empty() ||
           write_music_files(music_path(), options.sample_rate, requests, error);
}

// Renders every frame up to the span's end (the static needs the earlier ones) and writes or
// encodes those inside the span.
bool write_frames(const CaptureOptions& options, const FrameSpan& span,
                  const PendingOutputs& outputs, CaptureSummary& summary, std::string& error) {
    HeadlessDemo demo;
    std::unique_ptr<VideoEncoder> encoder;
    if (outputs.video) {
        std::vector<int> kept;
        for (const int fd : {outputs.video_sound->descriptor(), outputs.video->descriptor()}) {
            if (fd >= 0) {
                kept.push_back(fd);
            }
        }
        encoder = std::make_unique<VideoEncoder>(
            VideoJob{outputs.ffmpeg, outputs.video_sound->path(), outputs.video->path(),
                     outputs.video_sound->shown_name(), outputs.video->shown_name(), kept,
                     options.fps, options.scale, wants_lossless_video(options.video_path)});
        if (!encoder->start(error)) {
            return false;
        }
    }
    std::optional<PngFrameQueue> png_frames;
    if (!options.frames_dir.empty()) {
        png_frames.emplace();
    }
    ProgressBar progress(encoder ? "encoding" : "rendering", static_cast<std::int64_t>(span.end));
    for (std::size_t i = 0; i < span.end; ++i) {
        const std::int32_t demo_time = options.schedule[i];
        demo.render(demo_time);
        if (i >= span.first && png_frames &&
            !png_frames->add(frame_path(options.frames_dir, demo_time), demo.pixels(), error)) {
            return false;
        }
        if (i >= span.first && encoder && !encoder->add_frame(demo.pixels(), error)) {
            return false;
        }
        progress.update(static_cast<std::int64_t>(i + 1));
    }
    if (png_frames && !png_frames->finish(error)) {
        return false;
    }
    progress.clear();
    if (encoder && !encoder->finish(error)) {
        return false;
    }
    summary.frames = span.size();
    summary.first_time = options.schedule[span.first];
    summary.last_time = options.schedule[span.end - 1];
    summary.fps = options.fps;
    if (!options.frames_dir.empty()) {
        summary.outputs.push_back({options.frames_dir + "/", png_frames->bytes_written()});
    }
    return true;
}

// Puts a finished output under its name. A file that the writer left empty or took away is a
// failure (ffmpeg can end with status 0 having written nothing); a device or FIFO has no size to
// check or show.
bool commit(std::optional<PendingFile>& file, const char* writer, CaptureSummary& summary,
            std::string& error) {
    if (!file) {
        return true;
    }
    struct stat info {};
    const bool found = stat(file->path().c_str(), &info) == 0;
    const bool regular = found && S_ISREG(info.st_mode);
    if (!found || (regular && info.st_size == 0)) {
        error = std::string(writer) + " wrote nothing to " + file->shown_name();
        return false;
    }
    if (!file->commit(error)) {
        return false;
    }
    summary.outputs.push_back(
        {file->shown_name(), regular ? std::optional<std::uintmax_t>(info.st_size) : std::nullopt});
    return true;
}

}  // namespace

int run_capture(const CaptureOptions& options) {
    // Past a file size limit (ulimit -f) a write fails with "File too large" and is reported as
    // any failed write is; by default the signal would end the capture without a word.
    signal(SIGXFSZ, SIG_IGN);
    if (options.print_table) {
        // The table is the generator's first draws, as the demo's start-up makes it; it needs
        // no picture, so none is looked for.
        NoiseGenerator noise;
        print_table(fill_block_delay_table(noise));
        return finish_standard_output("zentrova-capture", "the table");
    }
    if (options.print_timeline) {
        print_timeline();
        return finish_standard_output("zentrova-capture", "the timeline");
    }
    const auto started = std::chrono::steady_clock::now();
    install_interrupt_cleanup();
    signal(SIGPIPE, SIG_IGN);  // a closed pipe to ffmpeg is reported as a failed write
    const FrameSpan span = frames_between(options.schedule, options.from, options.to);
    std::string error;
    PendingOutputs outputs;
    // Nothing of the frames stays behind a failure.
    const auto failed = [&](const std::string& error) {
        remove_written_frames(options, span, outputs);
        return fail(error);
    };
    if (!reserve_outputs(options, outputs, error) || !write_music(options, span, outputs, error)) {
        return failed(error);
    }
    CaptureSummary summary;
    summary.music_seconds =
        static_cast<double>(whole_demo_sound(options.sample_rate).count) / options.sample_rate;
    // A WAV alone needs no frames; with no output at all the frames are still rendered.
    const bool wants_frames =
        !options.frames_dir.empty() || !options.video_path.empty() || options.wav_path.empty();
    if (wants_frames && !write_frames(options, span, outputs, summary, error)) {
        return failed(error);
    }
    if (!commit(outputs.video, "ffmpeg", summary, error) ||
        !commit(outputs.wav, "the music renderer", summary, error)) {
        return failed(error);
    }
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
    summary.seconds_taken = taken.count();
    std::fprintf(stderr, "zentrova-capture: %s\n", summary_line(summary).c_str());
    return 0;
}
