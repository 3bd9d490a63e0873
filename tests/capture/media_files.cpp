/*
 * Turns recorded media into plain sample and pixel vectors that a test can compare. WAV and PNG
 * files are read in the process, while video, its sound and its stream details come from the
 * captured standard output of ffmpeg and ffprobe. The functions share no state and can be called
 * in any order.
 */
#include "tests/capture/media_files.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/screen_format.h"
#include "tests/support/program_run.h"
#include "tools/capture/png_frame_reader.h"

namespace {

// Reads a little-endian number from its highest byte down: 44 AC with size 2 gives 0xAC << 8 |
// 0x44 = 44100. The caller must have checked that at + size stays within bytes.
std::uint32_t le(const std::vector<char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        // Where char is signed, a byte such as 0xAC would sign-extend and fill the higher bits
        // without this cast.
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::string ffmpeg_output(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-nostdin"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_program(argv).out;
}

}  // namespace

std::optional<Wav> read_wav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    // The length test comes first so the later ones never read past a short file. The RIFF size
    // leaves out its own 8-byte header, hence the + 8; a file cut short or with extra bytes at its
    // end is rejected.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0 || le(bytes, 4, 4) + 8 != bytes.size()) {
        return std::nullopt;
    }
    Wav wav;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = le(bytes, at + 4, 4);
        if (at + 8 + size > bytes.size()) {
            return std::nullopt;
        }
        // Format tag 1 is PCM. With another tag the header fields stay 0, which the caller can
        // see.
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && le(bytes, at + 8, 2) == 1) {
            wav.channels = static_cast<int>(le(bytes, at + 10, 2));
            wav.sample_rate = static_cast<int>(le(bytes, at + 12, 4));
            wav.bits = static_cast<int>(le(bytes, at + 22, 2));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i) {
                wav.samples[i] = static_cast<std::int16_t>(le(bytes, at + 8 + 2 * i, 2));
            }
        }
        // Chunks are padded to an even length that their size does not count: a size of 5 moves on
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wav;
}

std::size_t first_sound(const std::vector<std::int16_t>& stereo) {
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        if (stereo[i] != 0) {
            return i / 2;
        }
    }
    return stereo.size() / 2;
}

std::size_t end_of_sound(const std::vector<std::int16_t>& stereo) {
    for (std::size_t i = stereo.size(); i > 0; --i) {
        if (stereo[i - 1] != 0) {
            // Samples 6 and 7 both belong to frame 3, so either one gives 4, one past it.
            return (i - 1) / 2 + 1;
        }
    }
    return 0;
}

std::vector<std::uint8_t> read_png_rgb(const std::filesystem::path& path) {
    std::string error;
    const auto pixels = read_png_frame(path.string(), error);
    if (!pixels) {
        return {};
    }
    std::vector<std::uint8_t> rgb(3 * pixels->size());
    widen_pixels(pixels->data(), pixels->size(), rgb.data());
    return rgb;
}

std::vector<std::uint8_t> decode_video_rgb(const std::filesystem::path& path) {
    const std::string raw = ffmpeg_output(
        {"-i", path.string(), "-map", "0:v:0", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    return {raw.begin(), raw.end()};
}

std::vector<std::int16_t> decode_audio(const std::filesystem::path& path) {
    // Forcing two channels makes mono sound come out as pairs too, as first_sound and end_of_sound
    // expect.
    const std::string raw = ffmpeg_output({"-i", path.string(), "-map", "0:a:0", "-f", "s16le",
                                           "-acodec", "pcm_s16le", "-ac", "2", "-"});
    std::vector<std::int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// The first stream of the type wins. The pointer leads into streams, so it lasts only while this
// Probe lives and streams is unchanged.
const std::map<std::string, std::string>* Probe::stream(const std::string& type) const {
    for (const auto& fields : streams) {
        if (fields.count("codec_type") != 0 && fields.at("codec_type") == type) {
            return &fields;
        }
    }
    return nullptr;
}

Probe probe(const std::filesystem::path& path) {
    const RunResult run = run_program(
        {"ffprobe", "-v", "error", "-show_entries",
         "stream=codec_type,codec_name,width,height,pix_fmt,r_frame_rate,nb_frames,duration,"
         "sample_rate,channels:format=duration",
         "-of", "compact=p=1:nk=0", path.string()});
    Probe result;
    std::istringstream lines(run.out);
    // A line such as stream|codec_type=video|width=320 gives the kind "stream", then one field per
    // item, split at its first equals sign.
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream items(line);
        std::string kind;
        std::getline(items, kind, '|');
        for (std::string item; std::getline(items, item, '|');) {
            const auto equals = item.find('=');
            fields[item.substr(0, equals)] = item.substr(equals + 1);
        }
        if (kind == "stream") {
            result.streams.push_back(fields);
        } else if (kind == "format") {
            result.duration = std::stod(fields["duration"]);
        }
    }
    return result;
}
