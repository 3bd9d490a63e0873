#include "tools/capture/png_frame.h"

#include <libdeflate.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/capture/pending_file.h"

namespace {

constexpr std::uint32_t kWidth = kScreenWidth;
constexpr std::uint32_t kHeight = kScreenHeight;
// Each row: its filter byte (0, no filter), then the RGB triples.
constexpr std::size_t kRowBytes = 1 + 3 * kWidth;

// A capture writes thousands of frames, most of them noise or pictures held still, and the
// compression is nearly all of its time. libdeflate compresses a whole buffer at once about
// twice as fast as zlib's fastest level, and smaller; libpng can only drive zlib, so the few
// chunks of the file are written here. Level 1 is libdeflate's fastest; no row filter, which on
// these frames is both faster and smaller than any.
constexpr int kCompressionLevel = 1;

struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

// One compressor per thread: making one costs more than compressing a frame.
libdeflate_compressor* thread_compressor() {
    thread_local const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
        libdeflate_alloc_compressor(kCompressionLevel));
    return compressor.get();
}

void put_u32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// Starts a chunk of the given type; returns where its length goes.
std::size_t begin_chunk(std::vector<unsigned char>& out, const char* type) {
    const std::size_t start = out.size();
    put_u32(out, 0);
    out.insert(out.end(), type, type + 4);
    return start;
}

// Sets the chunk's length and appends the CRC of its type and data.
void end_chunk(std::vector<unsigned char>& out, std::size_t start) {
    const std::size_t data_size = out.size() - start - 8;
    for (int i = 0; i < 4; ++i) {
        out[start + i] = static_cast<unsigned char>(data_size >> (24 - 8 * i));
    }
    put_u32(out, libdeflate_crc32(0, out.data() + start + 4, data_size + 4));
}

// The whole file in `file`: signature, header, the compressed rows in one chunk, end. False when
// no compressor could be made. The buffers are the thread's own and keep their memory, since
// allocating them afresh for every frame costs more in page faults than the compression.
bool encode(const std::uint16_t* pixels, std::vector<unsigned char>& file) {
    libdeflate_compressor* compressor = thread_compressor();
    if (compressor == nullptr) {
        return false;
    }
    thread_local std::vector<unsigned char> rows(kHeight * kRowBytes);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        rows[y * kRowBytes] = 0;
        widen_pixels(pixels + y * kWidth, kWidth, &rows[y * kRowBytes + 1]);
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, rows.size());

    file.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    file.reserve(file.size() + 25 + 12 + bound + 12);
    std::size_t chunk = begin_chunk(file, "IHDR");
    put_u32(file, kWidth);
    put_u32(file, kHeight);
    // 8 bits a channel, RGB, deflate, adaptive filtering's method (each row's filter byte),
    // not interlaced.
    file.insert(file.end(), {8, 2, 0, 0, 0});
    end_chunk(file, chunk);

    chunk = begin_chunk(file, "IDAT");
    const std::size_t data = file.size();
    file.resize(data + bound);
    const std::size_t compressed =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), file.data() + data, bound);
    file.resize(data + compressed);
    end_chunk(file, chunk);

    end_chunk(file, begin_chunk(file, "IEND"));
    return compressed > 0;
}

// Writes the encoded file to path, where it appears under its name only once it is whole.
bool write_file(const std::string& path, const std::vector<unsigned char>& png,
                std::string& error) {
    auto pending = PendingFile::for_output(path, error);
    if (!pending) {
        return false;
    }
    std::FILE* file = std::fopen(pending->path().c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    int write_errno = written ? 0 : errno;
    const bool closed = std::fclose(file) == 0;
    if (!closed && write_errno == 0) {
        write_errno = errno;
    }
    if (!written || !closed) {
        error = "cannot write " + path + ": " +
                (write_errno != 0 ? std::strerror(write_errno) : "the write failed");
        return false;
    }
    return pending->commit(error);
}

}  // namespace

bool write_png_frame(const std::vector<std::string>& paths, const std::uint16_t* pixels,
                     std::uintmax_t& bytes, std::string& error) {
    thread_local std::vector<unsigned char> png;
    if (!encode(pixels, png)) {
        error = "cannot write " + paths.front() + ": PNG encoding failed";
        return false;
    }
    for (const std::string& path : paths) {
        if (!write_file(path, png, error)) {
            return false;
        }
        bytes += png.size();
    }
    return true;
}
