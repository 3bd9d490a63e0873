// Preloaded into the real demo so a test controls its millisecond clock and follows its frames.
// SDL_GetTicks as the program sees it becomes, in unsigned 32-bit arithmetic,
//     TICKS_SHIM_FROM + real ms since the program's first reading * TICKS_SHIM_SPEED
// or, with TICKS_SHIM_ADVANCE, TICKS_SHIM_FROM at the program's first reading (its clock base)
// and FROM + ADVANCE * (the frames shown so far + 1) after it, or, with TICKS_SHIM_HOLD,
// TICKS_SHIM_FROM at the program's first reading and FROM + HOLD ever after. So the counter can
// be started just short of its wrap, run faster than real time, move in long stalls from one
// frame to the next, or stand still at one demo time.
// A frame is an SDL_Flip, not a reading: however often the program reads the clock, the log
// TICKS_SHIM_LOG holds the program's first reading (its clock base) and then, for every frame it
// shows, the last reading it took before showing it, one per line. Only the program's own calls
// on its main thread count, not those of SDL's libraries or threads.
// Where the demo's clock would follow the sound it hears, the shim keeps the mixer's reports of
// it from the demo (its post-mix hook is never installed), so the demo time is the wall clock
// the shim makes, through the same clock as a silent run; unless TICKS_SHIM_SOUND is set, for a
// test of the clock following the sound on the real clock.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using GetTicks = Uint32 (*)();
using Flip = int (*)(SDL_Surface*);

struct Shim {
    GetTicks real = nullptr;
    Uint32 real_start = 0;
    bool running = false;
    Uint32 from = 0;
    std::uint64_t speed = 1;
    Uint32 advance = 0;
    std::optional<Uint32> hold;
    Uint32 readings = 0;
    Uint32 frames = 0;
    Uint32 last_reading = 0;
    int log = -1;
    ElfW(Addr) program_start = 0;
    ElfW(Addr) program_end = 0;
    pid_t main_thread = 0;
};

std::uint64_t number_from(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : fallback;
}

// The address range of the program itself: the first object the dynamic linker reports.
int find_program(dl_phdr_info* info, size_t, void* data) {
    auto* shim = static_cast<Shim*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) {
            continue;
        }
        const ElfW(Addr) start = info->dlpi_addr + segment.p_vaddr;
        const ElfW(Addr) end = start + segment.p_memsz;
        if (shim->program_start == 0 || start < shim->program_start) {
            shim->program_start = start;
        }
        if (end > shim->program_end) {
            shim->program_end = end;
        }
    }
    return 1;  // stop after the program
}

Shim& shim() {
    static Shim s = [] {
        Shim made;
        made.real = reinterpret_cast<GetTicks>(dlsym(RTLD_NEXT, "SDL_GetTicks"));
        made.real_start = made.real();
        made.from = static_cast<Uint32>(number_from("TICKS_SHIM_FROM", made.real_start));
        made.speed = number_from("TICKS_SHIM_SPEED", 1);
        made.advance = static_cast<Uint32>(number_from("TICKS_SHIM_ADVANCE", 0));
        if (std::getenv("TICKS_SHIM_HOLD") != nullptr) {
            made.hold = static_cast<Uint32>(number_from("TICKS_SHIM_HOLD", 0));
        }
        if (const char* path = std::getenv("TICKS_SHIM_LOG")) {
            made.log = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        }
        dl_iterate_phdr(find_program, &made);
        made.main_thread = getpid();
        return made;
    }();
    return s;
}

void log_ticks(const Shim& s, Uint32 ticks) {
    if (s.log >= 0) {
        char line[16];
        const int length = std::snprintf(line, sizeof line, "%u\n", ticks);
        [[maybe_unused]] const ssize_t written = write(s.log, line, length);
    }
}

// Whether the shim's caller is the program's own code on its main thread.
bool called_by_program(const Shim& s, const void* caller) {
    const auto address = reinterpret_cast<ElfW(Addr)>(caller);
    return gettid() == s.main_thread && address >= s.program_start && address < s.program_end;
}

}  // namespace

extern "C" Uint32 SDL_GetTicks() {
    Shim& s = shim();
    const bool from_program = called_by_program(s, __builtin_return_address(0));
    Uint32 ticks = 0;
    if (s.hold) {
        ticks = s.from + (s.readings > 0 ? *s.hold : 0);
    } else if (s.advance > 0) {
        ticks = s.from + (s.readings > 0 ? s.advance * (s.frames + 1) : 0);
    } else {
        // Counted from the program's own first reading, however long start-up took before it.
        if (from_program && !s.running) {
            s.real_start = s.real();
            s.running = true;
        }
        const std::uint64_t elapsed = s.running ? static_cast<Uint32>(s.real() - s.real_start) : 0;
        ticks = s.from + static_cast<Uint32>(elapsed * s.speed);
    }
    if (from_program) {
        if (s.readings == 0) {
            log_ticks(s, ticks);
        }
        ++s.readings;
        s.last_reading = ticks;
    }
    return ticks;
}

extern "C" int SDL_Flip(SDL_Surface* screen) {
    static const auto real = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    Shim& s = shim();
    if (called_by_program(s, __builtin_return_address(0))) {
        ++s.frames;
        log_ticks(s, s.last_reading);
    }
    return real(screen);
}

extern "C" void Mix_SetPostMix(void (*hook)(void*, Uint8*, int), void* data) {
    using SetPostMix = void (*)(void (*)(void*, Uint8*, int), void*);
    if (std::getenv("TICKS_SHIM_SOUND") != nullptr) {
        reinterpret_cast<SetPostMix>(dlsym(RTLD_NEXT, "Mix_SetPostMix"))(hook, data);
    }
}
