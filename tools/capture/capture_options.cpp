#include "tools/capture/capture_options.h"

#include <charconv>
#include <limits>

const char* const kCaptureUsage =
    "usage: zentrova-capture [--fps N | --times T1,T2,...] [--frames DIR] [--table]\n"
    "  Renders the demo headless from the project root (where data/ is).\n"
    "  --fps N          frames at demo times 400 + floor(i*1000/N) up to 70000 (default 60)\n"
    "  --times T1,...   frames at these demo times only (ms, strictly increasing)\n"
    "  --frames DIR     write every frame as DIR/t%06d.png (its demo time)\n"
    "  --table          print the block delay table (15 lines of 20) and exit\n";

namespace {

constexpr int kMaxFps = 1000;

// A whole decimal number, nothing before or after it.
std::optional<long long> parse_integer(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    if (text.empty() || status != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<FrameSchedule> parse_times(const std::string& list, std::string& error) {
    FrameSchedule times;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma - start);
        const auto value = parse_integer(item);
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
    if (!is_strictly_increasing(times)) {
        error = "--times: the times must be strictly increasing";
        return std::nullopt;
    }
    return times;
}

}  // namespace

std::optional<CaptureOptions> parse_capture_options(const std::vector<std::string>& args,
                                                    std::string& error) {
    CaptureOptions options;
    std::optional<int> fps;
    std::optional<FrameSchedule> times;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takes_value = arg == "--fps" || arg == "--times" || arg == "--frames";
        if (takes_value && i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        if (arg == "--fps") {
            const auto value = parse_integer(args[++i]);
            if (!value || *value < 1 || *value > kMaxFps) {
                error = "--fps: '" + args[i] + "' is not a frame rate from 1 to 1000";
                return std::nullopt;
            }
            fps = static_cast<int>(*value);
        } else if (arg == "--times") {
            times = parse_times(args[++i], error);
            if (!times) {
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            options.frames_dir = args[++i];
            if (options.frames_dir.empty()) {
                error = "--frames needs a folder";
                return std::nullopt;
            }
        } else if (arg == "--table") {
            options.print_table = true;
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
    }
    if (fps && times) {
        error = "--fps and --times cannot be used together";
        return std::nullopt;
    }
    options.schedule = times ? *times : schedule_at_fps(fps.value_or(60));
    return options;
}
