// Preloaded into the port's demo under qemu-user, built for the device with the port's
// toolchain. It stands in for what the tests cannot have here, through the device's SDL 2:
//   PM_SHIM_LOG=FILE       a line for every frame the demo shows (SDL_RenderPresent)
//   PM_SHIM_HOLD=MS        the demo's clock held: its first reading 0, every later one MS
//   PM_SHIM_PLUG_PAD=FILE  once FILE exists, a controller is plugged in after the next frame:
//                          SDL's virtual joystick, which SDL knows as a controller only by a
//                          line of SDL_GAMECONTROLLERCONFIG for its GUID (written to FILE.guid);
//                          five frames later its button 7 is pressed
// Only the demo's own calls come here: SDL 2 calls its own functions directly.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

long number(const char* name, long fallback) {
    const char* text = getenv(name);
    return text != nullptr && *text != '\0' ? strtol(text, nullptr, 10) : fallback;
}

}  // namespace

extern "C" Uint32 SDL_GetTicks(void) {
    static Uint32 (*real)(void);
    static int readings;
    const long hold = number("PM_SHIM_HOLD", -1);
    if (hold >= 0) {
        return readings++ == 0 ? 0 : (Uint32)hold;
    }
    if (real == nullptr) {
        real = (Uint32(*)(void))dlsym(RTLD_NEXT, "SDL_GetTicks");
    }
    return real();
}

/* SDL 2.0.14's virtual joystick, looked up so that the shim builds against any SDL 2. */
static void plug_pad(const char* when) {
    static SDL_Joystick* pad;
    static long frames_since;
    typedef int (*Attach)(SDL_JoystickType, int, int, int);
    typedef int (*SetButton)(SDL_Joystick*, int, Uint8);
    if (pad == nullptr && frames_since == 0) {
        FILE* asked = fopen(when, "r");
        if (asked == nullptr) {
            return;
        }
        fclose(asked);
        Attach attach = (Attach)dlsym(RTLD_DEFAULT, "SDL_JoystickAttachVirtual");
        const int index =
            attach != nullptr ? attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 8, 0) : -1;
        pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (pad == nullptr) {
            fprintf(stderr, "device_shim: no virtual joystick: %s\n", SDL_GetError());
            frames_since = -1;
            return;
        }
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(pad), guid, sizeof guid);
        char guid_file[4096];
        snprintf(guid_file, sizeof guid_file, "%s.guid", when);
        FILE* out = fopen(guid_file, "w");
        if (out != nullptr) {
            fprintf(out, "%s\n", guid);
            fclose(out);
        }
    }
    if (pad != nullptr && ++frames_since == 5) {
        SetButton set = (SetButton)dlsym(RTLD_DEFAULT, "SDL_JoystickSetVirtualButton");
        set(pad, 7, SDL_PRESSED);
    }
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    static long frames;
    if (real == nullptr) {
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    real(renderer);
    const char* log = getenv("PM_SHIM_LOG");
    if (log != nullptr) {
        FILE* file = fopen(log, "a");
        if (file != nullptr) {
            fprintf(file, "%ld\n", frames);
            fclose(file);
        }
    }
    const char* plug_when = getenv("PM_SHIM_PLUG_PAD");
    if (plug_when != nullptr) {
        plug_pad(plug_when);
    }
    ++frames;
}
