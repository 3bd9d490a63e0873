/* Preloaded into the port's demo under qemu-user, built for the device with the port's toolchain.
 * It stands in for what the tests cannot have here, through the device's SDL 2:
 *   PM_SHIM_LOG=FILE         a line for every frame the demo shows (SDL_RenderPresent)
 *   PM_SHIM_HOLD=MS          the demo's clock held: its first reading 0, every later one MS
 *   PM_SHIM_PRESS_START=N    a controller SDL knows only by SDL_GAMECONTROLLERCONFIG's line for
 *                            SDL's virtual joystick (GUID 00000000000000000000000000007601),
 * plugged in after frame N, whose button 7 is pressed five frames later Only the demo's own calls
 * come here: SDL 2 calls its own functions directly. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static long number(const char* name, long fallback) {
    const char* text = getenv(name);
    return text != NULL && *text != '\0' ? strtol(text, NULL, 10) : fallback;
}

Uint32 SDL_GetTicks(void) {
    static Uint32 (*real)(void);
    static int readings;
    const long hold = number("PM_SHIM_HOLD", -1);
    if (hold >= 0) {
        return readings++ == 0 ? 0 : (Uint32)hold;
    }
    if (real == NULL) {
        real = (Uint32(*)(void))dlsym(RTLD_NEXT, "SDL_GetTicks");
    }
    return real();
}

/* SDL 2.0.14's virtual joystick, looked up so that the shim builds against any SDL 2. */
static void press_start(long frame, long plug_at) {
    static SDL_Joystick* pad;
    typedef int (*Attach)(int, int, int, int);
    typedef int (*SetButton)(SDL_Joystick*, int, Uint8);
    if (frame == plug_at) {
        Attach attach = (Attach)dlsym(RTLD_DEFAULT, "SDL_JoystickAttachVirtual");
        const int index = attach != NULL ? attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 8, 0) : -1;
        pad = index >= 0 ? SDL_JoystickOpen(index) : NULL;
        if (pad == NULL) {
            fprintf(stderr, "device_shim: no virtual joystick: %s\n", SDL_GetError());
        }
    } else if (frame == plug_at + 5 && pad != NULL) {
        SetButton set = (SetButton)dlsym(RTLD_DEFAULT, "SDL_JoystickSetVirtualButton");
        set(pad, 7, SDL_PRESSED);
    }
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    static long frames;
    if (real == NULL) {
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    real(renderer);
    const char* log = getenv("PM_SHIM_LOG");
    if (log != NULL) {
        FILE* file = fopen(log, "a");
        if (file != NULL) {
            fprintf(file, "%ld\n", frames);
            fclose(file);
        }
    }
    const long plug_at = number("PM_SHIM_PRESS_START", -1);
    if (plug_at >= 0) {
        press_start(frames, plug_at);
    }
    ++frames;
}
