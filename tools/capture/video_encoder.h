#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/draw_context.h"
#include "tools/capture/child_process.h"
#include "tools/capture/ffmpeg_command.h"

// Feeds frames to ffmpeg as it encodes them with the music.
class VideoEncoder {
  public:
    explicit VideoEncoder(VideoJob job) : job_(std::move(job)) {}

    bool start(std::string& error);
    bool add_frame(const std::uint16_t* pixels, std::string& error);
    // Ends the input and waits for the file to be finished.
    bool finish(std::string& error);

  private:
    // A failure of ffmpeg's own, with the last lines it printed.
    std::string failure(const std::string& what) const;

    VideoJob job_;
    PipedProgram ffmpeg_;
    std::array<std::uint8_t, kScreenWidth * kScreenHeight * 3> frame_{};
};
