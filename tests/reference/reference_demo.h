#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "tests/reference/block_order.h"
#include "tests/reference/image.h"
#include "tests/reference/sdl_clipping.h"

namespace reference {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;

// The pictures in the order the demo loads them.
enum Role { FirstWord, SecondWord, Title, Landscape, FirstCredit, SecondCredit, ThirdCredit, End };
inline constexpr std::array<const char*, 8> kPictureFiles = {
    "molquist.bmp", "present.bmp",    "zentrova.bmp", "waterfall.bmp",
    "tarvelin.bmp", "bexomunder.bmp", "gorpa.bmp",    "wumble.bmp",
};

// The 5-6-5 pixel of an 8-bit colour, as SDL_MapRGB gives it for the screen.
constexpr std::uint16_t rgb565(int r, int g, int b) {
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// The whole demo as a sequence of frames on one screen that starts black and is never cleared.
// It draws from the C library's rand(), whose unseeded sequence on glibc is the one the demo's
// own generator makes: the table fill first, then the noise of every frame in order.
class ReferenceDemo {
  public:
    // Reads the pictures from data_dir (missing or unreadable ones draw nothing), restarts rand()
    // as an unseeded process has it and fills the block delay table from it.
    explicit ReferenceDemo(const std::filesystem::path& data_dir);

    // Draws the frame at this demo time over what the screen holds.
    void render(std::int32_t t);

    const Image& screen() const { return screen_; }
    const DelayTable& delays() const { return delays_; }

  private:
    void fill(SdlRect rect, std::uint16_t colour);
    void blit(Role role, std::optional<SdlRect> part, int x, int y);

    void word_pieces(std::int32_t t);
    void static_pass();
    void block_dissolve(std::int32_t t);
    void tile_swap(std::int32_t t);
    void drops(std::int32_t t);
    void frame_and_credits(std::int32_t t);
    void frame_collapse(std::int32_t t);
    void closing(std::int32_t t);

    std::array<std::optional<Image>, 8> pictures_;
    DelayTable delays_{};
    Image screen_;
};

}  // namespace reference
