#include "platform/desktop/alsa_messages.h"

#include <dlfcn.h>

namespace platform {

namespace {

// ALSA's error handler and the call that sets it, as its <alsa/error.h> declares them. The
// library is opened as SDL opens it, at run time: the demo needs no ALSA of its own to build.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silence_alsa_messages() {
    // Kept open, so the handler stays set for SDL's own opening of the same library.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (auto set =
            reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(say_nothing);
    }
}

}  // namespace platform
