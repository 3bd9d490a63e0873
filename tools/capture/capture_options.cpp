/*
 * Turns the command line into a CaptureOptions, or into a one-line reason why it cannot.
 * parse_capture_options walks the arguments once, applying each value through apply_option and
 * noting in a ParseState what was given. Rules that involve several options wait until the loop is
 * over, since options may come in any order; the frame schedule is built last and must leave at
 * least one frame to write. check_distinct_outputs is a separate step for the caller, because it
 * compares the output paths through same_output rather than just parsing text.
 */
#include "tools/capture/capture_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <set>
#include <string>

#include "base/timeline.h"
#include "tools/capture/ffmpeg_command.h"
#include "tools/capture/output_target.h"

namespace {

// These strings are built at start-up in the order they are defined here, so both times must stay
// above kUsage, and kUsage above the pointer into it.
const std::string kMusicStart = std::to_string(timeline::kMusicStart);
const std::string kDemoEnd = std::to_string(timeline::kDemoEnd);
const std::string kUsage =
    "usage: zentrova-capture [--fps N | --times T1,T2,...] [--from MS] [--to MS]\n"
    "                        [--frames DIR] [--wav FILE] [--video FILE] [--rate HZ] [--scale K]\n"
    "                        [--table | --timeline] | --help | --version\n"
    "  Renders the demo headless. Its data is the folder ZENTROVA_DATA names, else data/\n"
    "  beside the program, else the installed data, else data/ in the working directory.\n"
    "  --fps N          frames at demo times " +
    kMusicStart + " + floor(i*1000/N) up to " + kDemoEnd +
    " (default 60)\n"
    "  --times T1,...   frames at these demo times only (ms, strictly increasing)\n"
    "  --from MS        write or encode only frames at demo time MS or later\n"
    "  --to MS          write or encode only frames before demo time MS\n"
    "  --frames DIR     write every frame as DIR/t%06d.png (its demo time)\n"
    "  --wav FILE       write the music from demo time " +
    kMusicStart + " to " + kDemoEnd +
    " as 16-bit stereo WAV\n"
    "  --video FILE     encode frames and music with ffmpeg: H.264 and AAC in MP4 when FILE\n"
    "                   ends in .mp4, lossless FFV1 and FLAC in Matroska when it ends in .mkv\n"
    "  --rate HZ        sample rate of the WAV and the video's sound (default 44100)\n"
    "  --scale K        the video's pixels per screen pixel, each way (default 3: 960x720)\n"
    "  --table          print the block delay table (15 lines of 20) and exit; alone\n"
    "  --timeline       print the screen's size, the music's start, the demo's end and each\n"
    "                   layer's window (ms), one a line, and exit; alone\n"
    "  --help           show this and exit\n"
    "  --version        show the version and exit\n"
    "  Each option may be given once.\n";

}  // namespace

// Points into kUsage's own buffer, which stays valid because that string is const and lives as
// long as the program. Static initializers in other source files must not count on it being set
// yet.
const char* const kCaptureUsage = kUsage.c_str();

namespace {

constexpr int kMaxFps = 1000;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 48000;
constexpr int kMaxScale = 8;

// A whole decimal number, nothing before or after it.
std::optional<long long> parse_integer(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    // from_chars skips no spaces, takes no plus sign and stops at the first character that is not
    // a digit. "12x" therefore fails on stop, while a number too large for long long fails on
    // status.
    if (text.empty() || status != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// A whole number from low to high, or a reason naming the option and the range.
std::optional<long long> parse_in_range(const std::string& option, const std::string& text,
                                        long long low, long long high, const char* what,
                                        std::string& error) {
    const auto value = parse_integer(text);
    if (!value || *value < low || *value > high) {
        // For --fps 0 this reads: --fps: '0' is not a frame rate from 1 to 1000.
        error = option + ": '" + text + "' is not " + what + " from " + std::to_string(low) +
                " to " + std::to_string(high);
        return std::nullopt;
    }
    return value;
}

// Splits the list at its commas and refuses it whole at the first bad item. Empty items are bad
// too, so "0,,40" and "0," both fail.
std::optional<FrameSchedule> parse_times(const std::string& list, std::string& error) {
    FrameSchedule times;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        // With no comma left, the count is still far larger than the text, so substr takes the
        // rest. For "0,40" the first turn takes "0" and moves start to 2, and the second takes
        // "40" and ends the loop.
        const std::string item = list.substr(start, comma - start);
        const auto value = parse_integer(item);
        // The range is checked while the value is still a long long, as the cast to 32 bits below
        // would otherwise change it.
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max()) {
            error = "--times: '" + item + "' is not a demo time in milliseconds";
            return std::nullopt;
        }
        times.push_back(static_cast<std::int32_t>(*value));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Equal neighbours are refused as well: each time names its frame's file, so "40,40" would
    // write one file twice.
    if (!is_strictly_increasing(times)) {
        error = "--times: the times must be strictly increasing";
        return std::nullopt;
    }
    return times;
}

// Keep this list in step with apply_option: a name added here but not handled there would fall
// through to its last case and be stored as the video path.
bool takes_value(const std::string& arg) {
    for (const char* option : {"--fps", "--times", "--from", "--to", "--frames", "--wav", "--video",
                               "--rate", "--scale"}) {
        if (arg == option) {
            return true;
        }
    }
    return false;
}

// The options given so far, and what the parse must still check once all are in.
struct ParseState {
    CaptureOptions options;
    // Empty unless --times was given; it replaces the steady schedule once all options are in.
    std::optional<FrameSchedule> times;
    // --help and --version are not entered here, so they may be repeated and may stand beside
    // --table or --timeline.
    std::set<std::string> given;  // every option seen so far
};

// A number in a range stored into `target`; false with a reason otherwise.
template <typename T>
bool store_in_range(const std::string& option, const std::string& value, long long low,
                    long long high, const char* what, T& target, std::string& error) {
    // On a bad number the target keeps its old value. The cast relies on the caller passing limits
    // that fit the target's type.
    const auto number = parse_in_range(option, value, low, high, what, error);
    if (number) {
        target = static_cast<T>(*number);
    }
    return number.has_value();
}

// Applies one option that takes a value; false with a reason for a bad value.
bool apply_option(const std::string& option, const std::string& value, ParseState& state,
                  std::string& error) {
    // --from and --to take 32-bit times although their fields are 64 bits wide, which keeps the
    // default limits distinct from any value that can be typed.
    constexpr long long kTimeMin = std::numeric_limits<std::int32_t>::min();
    constexpr long long kTimeMax = std::numeric_limits<std::int32_t>::max();
    CaptureOptions& options = state.options;
    if (option == "--fps") {
        return store_in_range(option, value, 1, kMaxFps, "a frame rate", options.fps, error);
    }
    if (option == "--rate") {
        return store_in_range(option, value, kMinRate, kMaxRate, "a sample rate",
                              options.sample_rate, error);
    }
    if (option == "--scale") {
        return store_in_range(option, value, 1, kMaxScale, "a whole scale", options.scale, error);
    }
    if (option == "--from" || option == "--to") {
        return store_in_range(option, value, kTimeMin, kTimeMax, "a demo time",
                              option == "--from" ? options.from : options.to, error);
    }
    if (option == "--times") {
        state.times = parse_times(value, error);
        return state.times.has_value();
    }
    // The rest name an output.
    std::string& path = option == "--frames" ? options.frames_dir
                        : option == "--wav"  ? options.wav_path
                                             : options.video_path;
    // An empty path means "not wanted" in CaptureOptions, so an empty value has to be refused here
    // or the option would be silently dropped.
    if (value.empty()) {
        error = option + " needs a path";
        return false;
    }
    if (option == "--video" && !is_video_name(value)) {
        error = "--video: '" + value + "' must end in .mp4 or .mkv, the two kinds of video written";
        return false;
    }
    path = value;
    return true;
}

// The sample rates AAC can carry, in the range --rate takes; ffmpeg would quietly move any
// other to the nearest of them. FLAC carries any.
constexpr int kAacRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

bool aac_carries(int rate) {
    return std::find(std::begin(kAacRates), std::end(kAacRates), rate) != std::end(kAacRates);
}

// Checks choices that exclude each other.
bool check_combination(const CaptureOptions& options, std::string& error) {
    // A frame rate of 0 stands for a --times list, so the caller must have set it before this
    // check.
    if (!options.video_path.empty() && options.fps == 0) {
        error = "--video needs a steady frame rate: use --fps, not --times";
    } else if (!options.video_path.empty() && !wants_lossless_video(options.video_path) &&
               !aac_carries(options.sample_rate)) {
        // Only .mp4 reaches this: at 44000 Hz an .mp4 is refused, while an .mkv passes because its
        // sound is FLAC.
        error = "an .mp4's AAC sound cannot be at " + std::to_string(options.sample_rate) +
                " Hz: use 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or 48000, or "
                "an .mkv";
    } else if (options.from >= options.to) {
        // Equal limits are refused too, since --to itself is excluded and the range would hold
        // nothing. The defaults pass this test.
        error = "--from must be earlier than --to";
    } else {
        return true;
    }
    return false;
}

}  // namespace

std::optional<CaptureOptions> parse_capture_options(const std::vector<std::string>& args,
                                                    std::string& error) {
    ParseState state;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Honoured once the whole line has been found good.
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? state.options.help : state.options.version) = true;
            // The loop goes on, so a bad argument further along is still reported instead of the
            // help being shown.
            continue;
        }
        const bool alone = arg == "--table" || arg == "--timeline";
        if (!alone && !takes_value(arg)) {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
        // insert reports false when the name was already in the set, which is how a second use is
        // noticed.
        if (!state.given.insert(arg).second) {
            error = arg + " is given twice";
            return std::nullopt;
        }
        if (alone) {
            (arg == "--table" ? state.options.print_table : state.options.print_timeline) = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The increment steps over the value, so it is never read as an option itself: in "--wav
        // --table" the WAV's path is "--table".
        if (!apply_option(arg, args[++i], state, error)) {
            return std::nullopt;
        }
    }
    CaptureOptions& options = state.options;
    // The set holds --table itself, so a size above 1 means that something else was given. With
    // both --table and --timeline, this message is the one shown.
    if (options.print_table && state.given.size() > 1) {
        error = "--table prints the block delay table alone: it takes no other option";
        return std::nullopt;
    }
    if (options.print_timeline && state.given.size() > 1) {
        error = "--timeline prints the timeline alone: it takes no other option";
        return std::nullopt;
    }
    // The set has to be asked here, because options.fps is 60 by default and cannot tell whether
    // --fps was typed.
    if (state.times && state.given.contains("--fps")) {
        error = "--fps and --times cannot be used together";
        return std::nullopt;
    }
    if (state.times) {
        // Marks the schedule as having no steady rate, and must come before check_combination,
        // which refuses a video on that mark.
        options.fps = 0;
    }
    if (!check_combination(options, error)) {
        return std::nullopt;
    }
    options.schedule = state.times ? *state.times : schedule_at_fps(options.fps);
    // The capture reads the first and last frame of this span without checking for an empty one,
    // so an empty span must stop here. For example, --times 0,40 with --from 50 leaves no frame.
    if (frames_between(options.schedule, options.from, options.to).size() == 0) {
        error = "no frame of the schedule lies between --from and --to";
        return std::nullopt;
    }
    return options;
}

// Compares each pair of outputs once and stops at the first clash, so the reason names one pair
// even if all three are the same.
bool check_distinct_outputs(const CaptureOptions& options, std::string& error) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--frames", &options.frames_dir},
        {"--wav", &options.wav_path},
        {"--video", &options.video_path},
    };
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            const std::string& a = *outputs[i].second;
            const std::string& b = *outputs[j].second;
            // Outputs that were not asked for have empty paths and are left out, or two unused
            // ones could count as the same.
            if (!a.empty() && !b.empty() && same_output(a, b)) {
                error = std::string(outputs[i].first) + " and " + outputs[j].first +
                        " name the same file: '" + a + "' and '" + b + "'";
                return false;
            }
        }
    }
    return true;
}
