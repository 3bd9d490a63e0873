// Videos made as a user makes them, over short spans of the demo.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/capture/media_files.h"
#include "tests/capture/recording_folder.h"

namespace {

// Frames at 4200 .. 4383 ms: twelve frames of the static, while the click module's note starts
// (at 4240 ms), whose player draws from the C library's rand().
const std::vector<std::string> kStaticSpan = {"--from", "4200", "--to", "4400"};
constexpr int kSpanFrames = 12;
constexpr int kFirstFrameIndex = 228;  // 400 + floor(228 * 1000 / 60) = 4200
constexpr int kRate = 44100;
constexpr int kSamplesPerFrame = kRate / 60;

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::filesystem::path> pngs_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The music never touches the frames' random numbers, the lossless video holds exactly the
// frames (enlarged by repeated pixels), and its sound is the WAV's music under those frames.
TEST(Video, LosslessFormHoldsTheExactFramesAndMusic) {
    const RecordingFolder folder;
    const RunResult silent = folder.capture(with(kStaticSpan, {"--frames", "silent"}));
    ASSERT_EQ(silent.status, 0) << silent.err;
    const RunResult recorded =
        folder.capture(with(kStaticSpan, {"--frames", "frames", "--wav", "music.wav", "--video",
                                          "clip.mkv", "--scale", "2"}));
    ASSERT_EQ(recorded.status, 0) << recorded.err;

    const auto frames = pngs_in(folder / "frames");
    const auto silent_frames = pngs_in(folder / "silent");
    ASSERT_EQ(frames.size(), std::size_t(kSpanFrames));
    ASSERT_EQ(silent_frames.size(), frames.size());
    EXPECT_EQ(frames.front().filename(), "t004200.png");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(file_bytes(frames[i]) == file_bytes(silent_frames[i]))
            << frames[i].filename() << " changes when the music is rendered too";
    }

    const std::vector<std::uint8_t> video = decode_video_rgb(folder / "clip.mkv");
    // The clip is recorded at scale 2.
    constexpr std::size_t kVideoWidth = 2 * kScreenWidth, kVideoHeight = 2 * kScreenHeight;
    constexpr std::size_t kFrameBytes = kVideoWidth * kVideoHeight * 3;
    ASSERT_EQ(video.size(), kFrameBytes * frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::vector<std::uint8_t> png = read_png_rgb(frames[f]);
        ASSERT_EQ(png.size(), std::size_t(kScreenPixels * 3));
        std::size_t differing = 0;
        for (std::size_t y = 0; y < kVideoHeight; ++y) {
            for (std::size_t x = 0; x < kVideoWidth; ++x) {
                for (std::size_t c = 0; c < 3; ++c) {
                    differing += video[f * kFrameBytes + (y * kVideoWidth + x) * 3 + c] !=
                                 png[((y / 2) * kScreenWidth + x / 2) * 3 + c];
                }
            }
        }
        EXPECT_EQ(differing, 0u) << "video frame " << f << " against " << frames[f].filename();
    }

    const auto wav = read_wav(folder / "music.wav");
    ASSERT_TRUE(wav.has_value());
    const std::vector<std::int16_t> sound = decode_audio(folder / "clip.mkv");
    ASSERT_EQ(sound.size(), std::size_t(2 * kSpanFrames * kSamplesPerFrame));
    const auto first = wav->samples.begin() + 2 * kFirstFrameIndex * kSamplesPerFrame;
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), first))
        << "the sound under frame i starts at sample i * rate / fps of the music";
    const double click = folder.module().seconds_at_row(folder.module().note_row) * kRate;
    EXPECT_EQ(double(first_sound(sound)), click - kFirstFrameIndex * kSamplesPerFrame);
}

TEST(Video, DefaultFormIsH264AndAacAt960x720) {
    const RecordingFolder folder;
    const RunResult run = folder.capture(with(kStaticSpan, {"--video", "clip.mp4"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Probe info = probe(folder / "clip.mp4");
    const auto* video = info.stream("video");
    const auto* audio = info.stream("audio");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(video->at("codec_name"), "h264");
    EXPECT_EQ(video->at("pix_fmt"), "yuv420p");
    EXPECT_EQ(video->at("width"), "960");
    EXPECT_EQ(video->at("height"), "720");
    EXPECT_EQ(video->at("r_frame_rate"), "60/1");
    EXPECT_EQ(video->at("nb_frames"), std::to_string(kSpanFrames));
    EXPECT_EQ(audio->at("codec_name"), "aac");
    EXPECT_EQ(audio->at("sample_rate"), std::to_string(kRate));
    EXPECT_EQ(audio->at("channels"), "2");
    EXPECT_NEAR(std::stod(audio->at("duration")), std::stod(video->at("duration")), 1.0 / 60);
    EXPECT_NEAR(info.duration, kSpanFrames / 60.0, 1.0 / 60);
    const std::string summary = last_line(run.err);
    EXPECT_EQ(summary.rfind("zentrova-capture: 12 frames (demo time 4200 to 4383 ms), 0.20 s at "
                            "60 fps; wrote clip.mp4 (",
                            0),
              0u)
        << summary;
    EXPECT_NE(summary.find("B); took "), std::string::npos) << summary;
    EXPECT_EQ(folder.files(), std::vector<std::string>{"clip.mp4"}) << "no temporary file left";
}

// Both forms, made twice a second apart: the same bytes (no time, random identifier or
// version tag written into the file).
TEST(Video, SameFramesMakeTheSameFile) {
    const RecordingFolder folder;
    for (const std::string name : {"clip.mp4", "clip.mkv"}) {
        const RunResult first = folder.capture(with(kStaticSpan, {"--video", "first-" + name}));
        ASSERT_EQ(first.status, 0) << first.err;
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const RunResult second = folder.capture(with(kStaticSpan, {"--video", "second-" + name}));
        ASSERT_EQ(second.status, 0) << second.err;
        EXPECT_TRUE(file_bytes(folder / ("first-" + name)) ==
                    file_bytes(folder / ("second-" + name)))
            << name << " differs between two runs";
    }
}

// The whole demo, small so that it stays quick: the frame count and both streams' lengths
// follow the schedule, from the music's start to the demo's end at 60 frames a second.
TEST(Video, WholeDemoLastsItsScheduleToTheFrame) {
    const RecordingFolder folder;
    const RunResult run = folder.capture({"--video", "demo.mp4", "--scale", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Probe info = probe(folder / "demo.mp4");
    const auto* video = info.stream("video");
    const auto* audio = info.stream("audio");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    // 400 + floor(4176 * 1000 / 60) is the demo's end: the last frame, so 69.6 s and one frame.
    EXPECT_EQ(video->at("nb_frames"), "4177");
    constexpr double kLength = 4177 / 60.0;
    constexpr double kMillisecond = 0.001;
    EXPECT_NEAR(std::stod(video->at("duration")), kLength, kMillisecond);
    EXPECT_NEAR(std::stod(audio->at("duration")), kLength, kMillisecond);
    EXPECT_NEAR(info.duration, kLength, kMillisecond);
}

}  // namespace
