/*
 * Builds a WAV file in memory and then writes it in two pieces. write_wav() first has pcm_bytes()
 * cut out and pad the requested frames, then passes the size of that result to wav_header(), so
 * the lengths in the header agree with the data. The file is opened after both are ready, and a
 * failure to open, write or close it returns false with a reason.
 */
#include "tools/capture/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

// Lowest byte first, whatever the machine's own byte order: 44100 (0xAC44) in two bytes becomes
// 0x44, 0xAC.
void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void put_text(std::vector<std::uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text));
}

// The canonical 44-byte RIFF header of a PCM file.
std::vector<std::uint8_t> wav_header(int sample_rate, std::uint32_t data_bytes) {
    const std::uint32_t block_align = kChannels * kBytesPerSample;
    std::vector<std::uint8_t> header;
    put_text(header, "RIFF");
    // The RIFF size leaves out its own tag and length field, so the header counts for 44 - 8 = 36
    // bytes.
    put_le(header, 36 + data_bytes, 4);
    put_text(header, "WAVEfmt ");
    put_le(header, 16, 4);  // size of the format chunk
    put_le(header, 1, 2);   // PCM
    put_le(header, kChannels, 2);
    put_le(header, static_cast<std::uint32_t>(sample_rate), 4);
    // Bytes per second: at 44100 Hz, 44100 * 4 = 176400.
    put_le(header, static_cast<std::uint32_t>(sample_rate) * block_align, 4);
    put_le(header, block_align, 2);
    put_le(header, 8 * kBytesPerSample, 2);
    put_text(header, "data");
    put_le(header, data_bytes, 4);
    return header;
}

// The samples of frames [first, first + count) as little-endian bytes, silence past the end.
std::vector<std::uint8_t> pcm_bytes(const StereoSamples& samples, std::int64_t first,
                                    std::int64_t count) {
    // Zero is silence, so frames the loop below does not reach need no further work.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * kChannels * kBytesPerSample),
                                    0);
    const auto available = static_cast<std::int64_t>(samples.size()) / kChannels;
    // With 100 frames available, first 90 and count 20 stop at 100 and leave 10 silent frames. If
    // first is already past the end, max() lifts the upper bound to first, which keeps the clamp's
    // bounds in order and makes the loop copy nothing.
    const std::int64_t end = std::clamp(first + count, first, std::max(first, available));
    for (std::int64_t i = 2 * first; i < 2 * end; ++i) {
        const auto value = static_cast<std::uint16_t>(samples[static_cast<std::size_t>(i)]);
        const auto at = static_cast<std::size_t>(2 * (i - 2 * first));
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return bytes;
}

}  // namespace

bool write_wav(const std::string& path, const std::string& shown_name, int sample_rate,
               const StereoSamples& samples, std::int64_t first, std::int64_t count,
               std::string& error) {
    const std::vector<std::uint8_t> data = pcm_bytes(samples, first, count);
    const std::vector<std::uint8_t> header =
        wav_header(sample_rate, static_cast<std::uint32_t>(data.size()));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        error = "cannot write " + shown_name + ": " + std::strerror(errno);
        return false;
    }
    const bool written =
        std::fwrite(header.data(), 1, header.size(), file.get()) == header.size() &&
        std::fwrite(data.data(), 1, data.size(), file.get()) == data.size();
    // Saved before closing, because fclose may change errno.
    const int write_failure = errno;
    // release() gives up ownership so the pointer does not close the file a second time. The
    // result counts because buffered bytes may fail to be written only at this point.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        error =
            "cannot write " + shown_name + ": " + std::strerror(written ? errno : write_failure);
        return false;
    }
    return true;
}
