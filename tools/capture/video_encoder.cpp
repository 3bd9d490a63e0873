#include "tools/capture/video_encoder.h"

#include <utility>

#include "base/screen_format.h"

namespace {

constexpr int kErrorLinesShown = 8;

}  // namespace

bool VideoEncoder::start(std::string& error) {
    return ffmpeg_.start(ffmpeg_arguments(job_), job_.kept_descriptors, error);
}

bool VideoEncoder::add_frame(const std::uint16_t* pixels, std::string& error) {
    widen_pixels(pixels, kScreenWidth * kScreenHeight, frame_.data());
    if (!ffmpeg_.write(frame_.data(), frame_.size(), error)) {
        // The real reason is what ffmpeg said before it stopped reading.
        std::string ignored;
        ffmpeg_.finish(ignored);
        error = failure("the video encode failed");
        return false;
    }
    return true;
}

bool VideoEncoder::finish(std::string& error) {
    if (!ffmpeg_.finish(error)) {
        error = failure("the video encode failed (" + error + ")");
        return false;
    }
    return true;
}

std::string VideoEncoder::failure(const std::string& what) const {
    std::string tail = ffmpeg_.error_tail(kErrorLinesShown);
    // ffmpeg knows the files by the paths it was handed (/proc/self/fd/3, a temporary name);
    // the user knows them by their own names.
    for (const auto& [path, name] : {std::pair{job_.output_path, job_.output_name},
                                     std::pair{job_.audio_path, job_.audio_name}}) {
        for (const std::string& handed : {"file:" + path, path}) {
            for (std::size_t at = tail.find(handed); at != std::string::npos;
                 at = tail.find(handed, at + name.size())) {
                tail.replace(at, handed.size(), name);
            }
        }
    }
    return tail.empty() ? what : what + "; ffmpeg said:\n" + tail;
}
