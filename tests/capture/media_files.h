#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A 16-bit PCM WAV file as its header says and the samples it holds.
struct Wav {
    int sample_rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
};
std::optional<Wav> read_wav(const std::filesystem::path& path);

// The first stereo sample frame that is not silent, or the frame count if there is none.
std::size_t first_sound(const std::vector<std::int16_t>& stereo);
// One past the last stereo sample frame that is not silent, or 0 if there is none.
std::size_t end_of_sound(const std::vector<std::int16_t>& stereo);

// A frame PNG as 320x240 8-bit RGB triples; empty if it is not an exact frame.
std::vector<std::uint8_t> read_png_rgb(const std::filesystem::path& path);

// Every frame of a video decoded by ffmpeg, as 8-bit RGB triples one frame after another.
std::vector<std::uint8_t> decode_video_rgb(const std::filesystem::path& path);
// A video's sound decoded by ffmpeg as interleaved 16-bit stereo.
std::vector<std::int16_t> decode_audio(const std::filesystem::path& path);

// What ffprobe reports: one map of fields per stream, and the container's duration in seconds.
struct Probe {
    std::vector<std::map<std::string, std::string>> streams;
    double duration = 0;
    const std::map<std::string, std::string>* stream(const std::string& type) const;
};
Probe probe(const std::filesystem::path& path);
