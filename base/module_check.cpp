#include "base/module_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "base/data_file.h"

namespace {

// The parts of an XM file the check walks, as the format lays them out.
constexpr char kXmId[] = "Extended Module: ";
constexpr std::size_t kXmIdSize = sizeof kXmId - 1;
constexpr std::size_t kVersionAt = 58;
constexpr std::size_t kHeaderSizeAt = 60;  // the header's size is counted from here
constexpr std::size_t kPatternCountAt = 70;
constexpr std::size_t kInstrumentCountAt = 72;
constexpr std::uint16_t kVersion = 0x0104;
constexpr std::size_t kPatternHeaderSize = 9;
constexpr std::size_t kInstrumentSampleCountAt = 27;
constexpr std::size_t kInstrumentShortHeaderSize = 29;  // an instrument with no sample header
constexpr std::size_t kInstrumentNoteMapAt = 33;
constexpr std::size_t kNoteCount = 96;
constexpr std::size_t kSampleHeaderSize = 40;
// libmikmod reads an instrument header size of 32 KB or more as negative.
constexpr std::uint32_t kMaxInstrumentHeaderSize = 0x7FFF;
// The loader takes no more from a module.
constexpr std::uint64_t kMaxModuleFileBytes = kMaxModuleSampleBytes + (4ull << 20);

class ModuleBytes {
  public:
    explicit ModuleBytes(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    bool holds(std::uint64_t at, std::uint64_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    // Little-endian fields; the caller has checked that they are inside the file.
    std::uint32_t u8(std::uint64_t at) const { return bytes_[at]; }
    std::uint32_t u16(std::uint64_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::uint64_t at) const { return u16(at) | u16(at + 2) << 16; }
    const unsigned char* data(std::uint64_t at) const { return bytes_.data() + at; }

  private:
    std::vector<unsigned char> bytes_;
};

std::string too_large() {
    return "larger than the " + std::to_string(kMaxModuleFileBytes >> 20) + " MB a module may have";
}

// The whole file, unless it is not a regular file or is larger than any module may be.
std::string read_module(const char* path, std::vector<unsigned char>& bytes) {
    std::string reason;
    const int fd = open_data_file(path, reason);
    if (fd < 0) {
        return reason;
    }
    // A sparse file can be a gigabyte long and take no room: its size is known before a read.
    struct stat info {};
    if (fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > kMaxModuleFileBytes) {
        close(fd);
        return too_large();
    }
    unsigned char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0) {
            reason = std::strerror(errno);
            break;
        }
        if (got == 0) {
            break;
        }
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxModuleFileBytes) {
            reason = too_large();
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(fd);
    return reason;
}

// Walks the patterns; returns where the instruments begin, or 0 with the reason.
std::uint64_t skip_patterns(const ModuleBytes& xm, std::string& reason) {
    std::uint64_t at = kHeaderSizeAt + xm.u32(kHeaderSizeAt);
    for (std::uint32_t pattern = 0; pattern < xm.u16(kPatternCountAt); ++pattern) {
        if (!xm.holds(at, kPatternHeaderSize)) {
            reason = "pattern " + std::to_string(pattern) + " lies past the end of the file";
            return 0;
        }
        const std::uint64_t header = xm.u32(at);
        const std::uint64_t packed = xm.u16(at + 7);
        if (header < kPatternHeaderSize || !xm.holds(at, header + packed)) {
            reason = "pattern " + std::to_string(pattern) + " runs past the end of the file";
            return 0;
        }
        at += header + packed;
    }
    return at;
}

// Checks one instrument at `at`; returns where the next begins, or 0 with the reason. Adds its
// samples' bytes to sample_bytes.
std::uint64_t check_instrument(const ModuleBytes& xm, std::uint64_t at, std::uint32_t number,
                               std::uint64_t& sample_bytes, std::string& reason) {
    const std::string name = "instrument " + std::to_string(number + 1);
    if (!xm.holds(at, 4) || !xm.holds(at, xm.u32(at)) || xm.u32(at) < kInstrumentShortHeaderSize) {
        reason = name + " runs past the end of the file";
        return 0;
    }
    const std::uint32_t header = xm.u32(at);
    const std::uint32_t samples = xm.u16(at + kInstrumentSampleCountAt);
    if (samples == 0 || samples > kNoteCount || header > kMaxInstrumentHeaderSize ||
        header < kInstrumentNoteMapAt + kNoteCount) {
        reason = name + " has no usable sample";
        return 0;
    }
    for (std::size_t note = 0; note < kNoteCount; ++note) {
        if (xm.u8(at + kInstrumentNoteMapAt + note) >= samples) {
            reason = name + " has no sample for one of its notes";
            return 0;
        }
    }
    std::uint64_t next = at + header;
    if (!xm.holds(next, std::uint64_t{samples} * kSampleHeaderSize)) {
        reason = name + "'s samples lie past the end of the file";
        return 0;
    }
    std::uint64_t data_bytes = 0;
    for (std::uint32_t sample = 0; sample < samples; ++sample) {
        data_bytes += xm.u32(next + sample * kSampleHeaderSize);
    }
    next += std::uint64_t{samples} * kSampleHeaderSize;
    sample_bytes += data_bytes;
    if (sample_bytes > kMaxModuleSampleBytes) {
        reason = "its samples claim more than the " + std::to_string(kMaxModuleSampleBytes >> 20) +
                 " MB a module may have";
        return 0;
    }
    if (!xm.holds(next, data_bytes)) {
        reason = name + "'s samples claim more bytes than the file holds";
        return 0;
    }
    return next + data_bytes;
}

std::string xm_refusal(const ModuleBytes& xm) {
    if (!xm.holds(0, kInstrumentCountAt + 2) || std::memcmp(xm.data(0), kXmId, kXmIdSize) != 0) {
        return "not an XM module";
    }
    if (xm.u16(kVersionAt) != kVersion) {
        return "an XM module of a version other than 1.04";
    }
    std::string reason;
    std::uint64_t at = skip_patterns(xm, reason);
    std::uint64_t sample_bytes = 0;
    for (std::uint32_t number = 0; at != 0 && number < xm.u16(kInstrumentCountAt); ++number) {
        at = check_instrument(xm, at, number, sample_bytes, reason);
    }
    return reason;
}

}  // namespace

std::string module_refusal(const char* path) {
    std::vector<unsigned char> bytes;
    if (std::string reason = read_module(path, bytes); !reason.empty()) {
        return reason;
    }
    return xm_refusal(ModuleBytes(std::move(bytes)));
}
