#include "tools/capture/ffmpeg_command.h"

#include <algorithm>
#include <cctype>

#include "base/draw_context.h"

namespace {

bool ends_in(const std::string& path, const std::string& suffix) {
    return path.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), path.end() - suffix.size(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool wants_lossless_video(const std::string& path) {
    return ends_in(path, ".mkv");
}

bool is_video_name(const std::string& path) {
    return ends_in(path, ".mkv") || ends_in(path, ".mp4");
}

std::vector<std::string> ffmpeg_arguments(const VideoJob& job) {
    // Pixels are repeated, never blended. Enlarging inside ffmpeg lets the colour conversion run
    // on the small frame, and the pipe carries a ninth of the bytes. The conversion's exact
    // form gives the same result on every processor.
    const std::string enlarge = "scale=" + std::to_string(kScreenWidth * job.scale) + ":" +
                                std::to_string(kScreenHeight * job.scale) +
                                ":flags=neighbor+accurate_rnd+bitexact";
    const std::string screen_size =
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight);
    // clang-format off
    std::vector<std::string> args = {
        job.ffmpeg, "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y",
        // The frames: exactly as many as are piped, at a steady rate from time 0.
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", screen_size,
        "-framerate", std::to_string(job.fps), "-i", "pipe:0",
        // The sound, which starts at the same moment as the first frame.
        // "file:" keeps a name with a colon in it from being read as a protocol.
        "-i", "file:" + job.audio_path,
        "-map", "0:v:0", "-map", "1:a:0",
        // The same frames and sound make the same file: no time, version or random identifier
        // is written, and x264 (whose output depends on its number of threads) runs a fixed
        // number of them, whatever the machine.
        "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
        "-flags:a", "+bitexact"};
    const std::vector<std::string> codecs = job.lossless
        // Every frame on its own, in RGB, so it decodes back to the exact pixels.
        ? std::vector<std::string>{
              "-vf", enlarge + ",format=bgr0",
              "-c:v", "ffv1", "-level", "3", "-g", "1", "-slices", "4",
              "-c:a", "flac",
              "-f", "matroska"}
        // The fastest preset that keeps CABAC: the static's noise is the costly part to encode.
        : std::vector<std::string>{
              "-vf", enlarge + ":out_color_matrix=bt709:out_range=tv,format=yuv420p",
              "-c:v", "libx264", "-preset", "superfast", "-crf", "18", "-threads:v", "4",
              "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
              "-c:a", "aac", "-b:a", "192k",
              "-movflags", "+faststart",
              "-f", "mp4"};
    // clang-format on
    args.insert(args.end(), codecs.begin(), codecs.end());
    args.push_back("file:" + job.output_path);
    return args;
}
