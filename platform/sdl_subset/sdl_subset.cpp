// The SDL 1.2 calls the demo makes, where no SDL gives them (the web page, the GP2X console):
// surfaces are plain memory in 5-6-5, fills and blits clip as SDL does, pictures are read from
// files through the C library. The clock, the joystick, the display and the input belong to each
// platform (platform/web/, platform/gp2x/).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/screen_format.h"

namespace {

std::string last_error;

int fail(const std::string& reason) {
    last_error = reason;
    return -1;
}

// The 5-6-5 layout of the screen and of every picture read.
const SDL_PixelFormat kRgb565{kScreenBitsPerPixel, 2,        3, 2, 3, 11, 5, 0, kRedMask,
                              kGreenMask,          kBlueMask};

SDL_Surface* make_surface(int width, int height) {
    auto* surface = new (std::nothrow) SDL_Surface{};
    auto* format = new (std::nothrow) SDL_PixelFormat(kRgb565);
    const Uint16 pitch = static_cast<Uint16>((width * 2 + 3) / 4 * 4);
    void* pixels = std::calloc(static_cast<std::size_t>(pitch) * height, 1);
    if (surface == nullptr || format == nullptr || pixels == nullptr) {
        delete surface;
        delete format;
        std::free(pixels);
        fail("out of memory");
        return nullptr;
    }
    *surface = SDL_Surface{0,
                           format,
                           width,
                           height,
                           pitch,
                           pixels,
                           SDL_Rect{0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)}};
    return surface;
}

// Both rectangles as ints; the overlap, or nothing.
bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int left = std::max<int>(a.x, b.x);
    const int top = std::max<int>(a.y, b.y);
    const int right = std::min<int>(a.x + a.w, b.x + b.w);
    const int bottom = std::min<int>(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) {
        return false;
    }
    out = SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top),
                   static_cast<Uint16>(right - left), static_cast<Uint16>(bottom - top)};
    return true;
}

Uint16* pixel_row(const SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint16*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

bool same_layout(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
    return a.BitsPerPixel == b.BitsPerPixel && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
           a.Bmask == b.Bmask;
}

int file_seek(SDL_RWops* stream, int offset, int whence) {
    FILE* file = static_cast<FILE*>(stream->file);
    const int origin = whence == RW_SEEK_END   ? SEEK_END
                       : whence == RW_SEEK_CUR ? SEEK_CUR
                                               : SEEK_SET;
    if (std::fseek(file, offset, origin) != 0) {
        return fail("cannot seek in the file");
    }
    return static_cast<int>(std::ftell(file));
}

int file_read(SDL_RWops* stream, void* ptr, int size, int count) {
    if (size <= 0 || count <= 0) {
        return 0;
    }
    return static_cast<int>(std::fread(ptr, static_cast<std::size_t>(size),
                                       static_cast<std::size_t>(count),
                                       static_cast<FILE*>(stream->file)));
}

int file_close(SDL_RWops* stream) {
    const int status = std::fclose(static_cast<FILE*>(stream->file));
    delete stream;
    return status;
}

std::uint32_t little_endian(const Uint8* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}

// Reads a whole stream.
std::vector<Uint8> read_all(SDL_RWops* stream) {
    std::vector<Uint8> bytes;
    const int size = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (size > 0 && SDL_RWseek(stream, 0, RW_SEEK_SET) == 0) {
        bytes.resize(static_cast<std::size_t>(size));
        if (SDL_RWread(stream, bytes.data(), size, 1) != 1) {
            bytes.clear();
        }
    }
    return bytes;
}

// A 16-bit 5-6-5 Windows BMP (bit fields), rows bottom-up or top-down, each padded to whole
// 4-byte words: the form the project's picture generator writes.
SDL_Surface* decode_bmp565(const std::vector<Uint8>& file) {
    constexpr std::size_t kFileHeader = 14;
    if (file.size() < kFileHeader + 40 + 12 || file[0] != 'B' || file[1] != 'M') {
        fail("File is not a Windows BMP file");
        return nullptr;
    }
    const Uint8* info = file.data() + kFileHeader;
    const std::uint32_t pixels_at = little_endian(file.data() + 10, 4);
    const std::uint32_t header_size = little_endian(info, 4);
    const auto width = static_cast<std::int32_t>(little_endian(info + 4, 4));
    const auto height = static_cast<std::int32_t>(little_endian(info + 8, 4));
    const std::uint32_t bits = little_endian(info + 14, 2);
    const std::uint32_t compression = little_endian(info + 16, 4);
    // The masks follow a 40-byte header and sit at the same place inside the longer ones.
    const Uint8* masks = info + 40;
    const bool is_565 = header_size >= 40 && bits == 16 && compression == 3 &&
                        little_endian(masks, 4) == kRedMask &&
                        little_endian(masks + 4, 4) == kGreenMask &&
                        little_endian(masks + 8, 4) == kBlueMask;
    if (!is_565) {
        fail("only 16-bit 5-6-5 BMP pictures are read here");
        return nullptr;
    }
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::int64_t row_bytes = (std::int64_t{width} * 2 + 3) / 4 * 4;
    if (width <= 0 || rows == 0 || width > 16384 || rows > 16384 || pixels_at > file.size() ||
        row_bytes * (rows - 1) + width * 2 > static_cast<std::int64_t>(file.size() - pixels_at)) {
        fail("the picture's rows run past the end of the file");
        return nullptr;
    }
    SDL_Surface* surface = make_surface(width, static_cast<int>(rows));
    if (surface == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < rows; ++y) {
        const std::int64_t stored_row = height < 0 ? y : rows - 1 - y;
        const Uint8* from = file.data() + pixels_at + stored_row * row_bytes;
        Uint16* to = pixel_row(surface, y);
        for (int x = 0; x < width; ++x) {
            to[x] = static_cast<Uint16>(little_endian(from + 2 * x, 2));
        }
    }
    return surface;
}

}  // namespace

int SDL_Init(Uint32) {
    return 0;
}

// There is no pointer to hide.
int SDL_ShowCursor(int) {
    return 0;
}

const char* SDL_GetError() {
    return last_error.c_str();
}

int SDL_SetError(const char* text) {
    return fail(text);
}

// The screen: 320x240 in 5-6-5, black, shown by the platform's platform::show_frame.
SDL_Surface* SDL_SetVideoMode(int width, int height, int bits_per_pixel, Uint32) {
    if (bits_per_pixel != 16) {
        fail("the screen has 16 bits per pixel");
        return nullptr;
    }
    return make_surface(width, height);
}

void SDL_FreeSurface(SDL_Surface* surface) {
    if (surface != nullptr) {
        std::free(surface->pixels);
        delete surface->format;
        delete surface;
    }
}

int SDL_LockSurface(SDL_Surface*) {
    return 0;
}

void SDL_UnlockSurface(SDL_Surface*) {}

Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b) {
    return static_cast<Uint32>(r >> format->Rloss) << format->Rshift |
           static_cast<Uint32>(g >> format->Gloss) << format->Gshift |
           static_cast<Uint32>(b >> format->Bloss) << format->Bshift;
}

int SDL_FillRect(SDL_Surface* surface, SDL_Rect* rect, Uint32 colour) {
    if (surface == nullptr) {
        return fail("SDL_FillRect: passed a NULL surface");
    }
    SDL_Rect area = surface->clip_rect;
    if (rect != nullptr && !intersect(*rect, surface->clip_rect, area)) {
        return 0;
    }
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::fill_n(pixel_row(surface, y) + area.x, area.w, static_cast<Uint16>(colour));
    }
    return 0;
}

namespace {

// One axis of a blit: the source span [from, from + length) is cut to the source, moving the
// destination along where it is cut on the left or top; then the destination span from `to` is
// cut to the target's clip span, moving the source along.
void clip_axis(int& from, int& to, int& length, int source_size, int clip_start, int clip_size) {
    if (from < 0) {
        length += from;
        to -= from;
        from = 0;
    }
    length = std::min(length, source_size - from);
    if (const int cut = clip_start - to; cut > 0) {
        length -= cut;
        to += cut;
        from += cut;
    }
    length = std::min(length, clip_start + clip_size - to);
}

}  // namespace

// SDL's clipping, one axis at a time; the destination's own width and height play no part.
int SDL_UpperBlit(SDL_Surface* source, SDL_Rect* source_rect, SDL_Surface* target,
                  SDL_Rect* target_rect) {
    if (source == nullptr || target == nullptr) {
        return fail("SDL_UpperBlit: passed a NULL surface");
    }
    if (!same_layout(*source->format, *target->format)) {
        return fail("blits go only between 5-6-5 surfaces");
    }
    int to_x = target_rect != nullptr ? target_rect->x : 0;
    int to_y = target_rect != nullptr ? target_rect->y : 0;
    int from_x = source_rect != nullptr ? source_rect->x : 0;
    int from_y = source_rect != nullptr ? source_rect->y : 0;
    int w = source_rect != nullptr ? source_rect->w : source->w;
    int h = source_rect != nullptr ? source_rect->h : source->h;
    const SDL_Rect& clip = target->clip_rect;
    clip_axis(from_x, to_x, w, source->w, clip.x, clip.w);
    clip_axis(from_y, to_y, h, source->h, clip.y, clip.h);
    if (target_rect != nullptr) {
        target_rect->x = static_cast<Sint16>(to_x);
        target_rect->y = static_cast<Sint16>(to_y);
        target_rect->w = static_cast<Uint16>(std::max(w, 0));
        target_rect->h = static_cast<Uint16>(std::max(h, 0));
    }
    if (w <= 0 || h <= 0) {
        return 0;
    }
    for (int y = 0; y < h; ++y) {
        std::memmove(pixel_row(target, to_y + y) + to_x, pixel_row(source, from_y + y) + from_x,
                     static_cast<std::size_t>(w) * 2);
    }
    return 0;
}

// The demo's streams always close their file.
SDL_RWops* SDL_RWFromFP(std::FILE* file, int) {
    return new SDL_RWops{file_seek, file_read, file_close, file};
}

SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* stream, int free_stream) {
    if (stream == nullptr) {
        fail("Parameter 'src' is invalid");
        return nullptr;
    }
    SDL_Surface* surface = decode_bmp565(read_all(stream));
    if (free_stream) {
        SDL_RWclose(stream);
    }
    return surface;
}
