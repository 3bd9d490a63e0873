#include "platform/desktop_display.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Xlib's own types, without its headers: the demo does not link Xlib, SDL loads it.
using XDisplay = void;
using IoErrorHandler = int (*)(XDisplay*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using DisplayString = char* (*)(XDisplay*);

DisplayString display_string = nullptr;

int end_on_closed_display(XDisplay* display) {
    const int error = errno;
    const char* name = display_string != nullptr ? display_string(display) : "";
    // A server that ended leaves one of these, or nothing, in errno.
    const bool ended = error == 0 || error == EAGAIN || error == EPIPE || error == ECONNRESET;
    char line[512];
    const int size =
        ended ? std::snprintf(line, sizeof line,
                              "zentrova: the display closed: the X server at %s ended the "
                              "connection\n",
                              name)
              : std::snprintf(line, sizeof line,
                              "zentrova: the display closed: the connection to the X server at %s "
                              "failed: %s\n",
                              name, std::strerror(error));
    if (size > 0) {
        const auto length = static_cast<std::size_t>(size) < sizeof line
                                ? static_cast<std::size_t>(size)
                                : sizeof line - 1;
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length);
    }
    // Neither the teardown nor the audio thread may run on: nothing else is held that the
    // system does not release.
    _exit(1);
}

}  // namespace

void end_at_once_when_display_closes() {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    display_string = reinterpret_cast<DisplayString>(dlsym(xlib, "XDisplayString"));
    const auto set_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_handler != nullptr) {
        set_handler(end_on_closed_display);
    }
    // The library stays loaded: SDL holds it too.
    dlclose(xlib);
}

const char* no_display_reason(const char* driver) {
    static std::string reason;
    const char* x_display = std::getenv("DISPLAY");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    if (x_display != nullptr && *x_display != '\0') {
        reason = std::string("cannot open the X display ") + x_display;
    } else if (wayland_display != nullptr && *wayland_display != '\0') {
        reason = std::string("cannot open the Wayland display ") + wayland_display;
    } else {
        reason = std::string("no display (SDL found only its ") + driver +
                 " video driver, which shows nothing)";
    }
    return reason.c_str();
}

}  // namespace platform
