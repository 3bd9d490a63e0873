#pragma once

#include <string>
#include <vector>

// What the encoder is given and what it must make.
struct VideoJob {
    std::string ffmpeg;       // the program to run
    std::string audio_path;   // a WAV file that starts at video time 0
    std::string output_path;  // where ffmpeg writes (an unnamed file, a temporary name, a device)
    std::string audio_name;   // the two as the user knows them, for ffmpeg's messages
    std::string output_name;
    std::vector<int> kept_descriptors;  // what those paths go through, kept open in ffmpeg
    int fps = 60;
    int scale = 3;          // the video's pixels per screen pixel, each way
    bool lossless = false;  // FFV1 and FLAC in Matroska instead of H.264 and AAC in MP4
};

// True when the video's name asks for the lossless form (it ends in .mkv, in any case).
bool wants_lossless_video(const std::string& path);
// True when the name ends in one of the two kinds of file written: .mp4 or .mkv, in any case.
bool is_video_name(const std::string& path);

// The argument list for ffmpeg: raw 320x240 RGB24 frames on standard input, enlarged by
// repeating pixels, and the WAV as the second input.
std::vector<std::string> ffmpeg_arguments(const VideoJob& job);
