#pragma once

#include <cstdint>
#include <string>

// The demo's module, played once through libmikmod with the settings SDL_mixer gives it for
// 16-bit stereo: the capture tool renders the music with it, and the desktop's sound server, the
// web page and the console play it. One player at a time: libmikmod keeps its state in globals.
class ModulePlayer {
  public:
    ModulePlayer() = default;
    ~ModulePlayer() { close(); }
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    enum class Opened { Playing, PlayerFailed, ModuleFailed };

    // Starts the player and loads and starts the module. On failure `reason` says why, and the
    // player renders nothing.
    Opened open(const std::string& module_path, int sample_rate, std::string& reason);

    // Writes up to frame_count interleaved stereo sample frames, left first; stops early only
    // at the module's end, which is noticed to within kChunkFrames. Returns the frames written.
    std::int64_t render(std::int16_t* samples, std::int64_t frame_count);

    void close();

    // The rates it mixes at, in sample frames a second: libmikmod keeps the rate in 16 bits.
    static constexpr int kMinSampleRate = 1;
    static constexpr int kMaxSampleRate = 65535;

    // The module's end is looked for between chunks of this many sample frames.
    static constexpr std::int64_t kChunkFrames = 64;

  private:
    struct MODULE* module_ = nullptr;
    bool started_ = false;
};
