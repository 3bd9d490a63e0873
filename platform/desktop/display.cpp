/*
 * Works on Xlib through function pointers taken from the copy already in the process, so both X
 * functions return having done nothing when none is loaded. One of them installs a handler that
 * reports a broken connection in one line and ends the process; the other opens a short connection
 * of its own, checks the root window for a window manager and, without one, stretches this
 * process's windows over the screen. The handler reads a pointer its installer sets first. The
 * remaining function only builds a message from the environment, for when no display could be
 * opened.
 */
#include "platform/desktop/display.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace platform {

namespace {

// Xlib's own types, without its headers: the demo does not link Xlib, SDL loads it.
using XDisplay = void;
using IoErrorHandler = int (*)(XDisplay*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using DisplayString = char* (*)(XDisplay*);

// Null until end_at_once_when_display_closes() finds XDisplayString; while it is null the handler
// prints an empty server name.
DisplayString display_string = nullptr;

// Xlib calls this when a connection breaks. It never returns: the int is there only to match the
// signature Xlib expects.
int end_on_closed_display(XDisplay* display) {
    // Read before anything else, since the calls below may change errno.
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
    // snprintf returns the length the full text needs, not what it stored. If a long server name
    // makes that 600, the buffer holds 511 characters and a null, so 511 bytes are written; a
    // negative size means there is no text to write.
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
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so this never brings Xlib
    // in by itself.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    // Set before the handler is installed, so a connection lost right afterwards can still be
    // reported with its server's name.
    display_string = reinterpret_cast<DisplayString>(dlsym(xlib, "XDisplayString"));
    const auto set_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_handler != nullptr) {
        set_handler(end_on_closed_display);
    }
    // The library stays loaded: SDL holds it too.
    dlclose(xlib);
}

namespace {

// The few Xlib calls that finding and placing the window needs, looked up in the Xlib SDL loaded.
using XWindow = unsigned long;
using XAtom = unsigned long;
// The signatures must match Xlib's own exactly, because the casts from dlsym check nothing. The
// members are called without null checks, so use a table only after look_up_xlib() has returned
// true for it.
struct Xlib {
    XDisplay* (*open_display)(const char*);
    int (*close_display)(XDisplay*);
    int (*default_screen)(XDisplay*);
    XWindow (*root_window)(XDisplay*, int);
    int (*display_width)(XDisplay*, int);
    int (*display_height)(XDisplay*, int);
    XAtom (*intern_atom)(XDisplay*, const char*, int);
    int (*get_window_property)(XDisplay*, XWindow, XAtom, long, long, int, XAtom, XAtom*, int*,
                               unsigned long*, unsigned long*, unsigned char**);
    int (*query_tree)(XDisplay*, XWindow, XWindow*, XWindow*, XWindow**, unsigned int*);
    int (*free)(void*);
    int (*move_resize_window)(XDisplay*, XWindow, int, int, unsigned int, unsigned int);
    int (*raise_window)(XDisplay*, XWindow);
    int (*set_input_focus)(XDisplay*, XWindow, int, unsigned long);
    int (*sync)(XDisplay*, int);
};

// The type is deduced from the member passed in, so each symbol is cast to the signature declared
// in Xlib.
template <typename Function>
bool look_up(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Stops at the first missing symbol and leaves the members after it untouched, so a table that
// gave false is only partly filled.
bool look_up_xlib(void* library, Xlib& x) {
    return look_up(library, "XOpenDisplay", x.open_display) &&
           look_up(library, "XCloseDisplay", x.close_display) &&
           look_up(library, "XDefaultScreen", x.default_screen) &&
           look_up(library, "XRootWindow", x.root_window) &&
           look_up(library, "XDisplayWidth", x.display_width) &&
           look_up(library, "XDisplayHeight", x.display_height) &&
           look_up(library, "XInternAtom", x.intern_atom) &&
           look_up(library, "XGetWindowProperty", x.get_window_property) &&
           look_up(library, "XQueryTree", x.query_tree) && look_up(library, "XFree", x.free) &&
           look_up(library, "XMoveResizeWindow", x.move_resize_window) &&
           look_up(library, "XRaiseWindow", x.raise_window) &&
           look_up(library, "XSetInputFocus", x.set_input_focus) &&
           look_up(library, "XSync", x.sync);
}

constexpr XAtom kAnyPropertyType = 0;
constexpr int kRevertToParent = 2;

// The first 32-bit value of a window's property, if it has one.
std::optional<unsigned long> property(const Xlib& x, XDisplay* display, XWindow window,
                                      const char* name) {
    XAtom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    // Asks for one 32-bit unit from offset 0, without deleting the property. The atom is created
    // if the server lacks it, because asking for a null atom would be an X error. Success is 0
    // here; a property that is not set also succeeds, but with format 0 and count 0, so those are
    // checked too.
    if (x.get_window_property(display, window, x.intern_atom(display, name, 0), 0, 1, 0,
                              kAnyPropertyType, &type, &format, &count, &left, &data) == 0 &&
        data != nullptr && format == 32 && count == 1) {
        value = *reinterpret_cast<unsigned long*>(data);  // Xlib hands 32-bit items as longs
    }
    // Xlib may allocate data even when the format or count is refused above, so it is freed on
    // both paths, after the value has been copied out.
    if (data != nullptr) {
        x.free(data);
    }
    return value;
}

}  // namespace

void fill_screen_without_window_manager() {
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    Xlib x{};
    if (library == nullptr || !look_up_xlib(library, x)) {
        return;
    }
    // A connection of its own: SDL's is SDL's to use.
    XDisplay* display = x.open_display(nullptr);
    if (display == nullptr) {
        return;
    }
    const int screen = x.default_screen(display);
    const XWindow root = x.root_window(display, screen);
    // A window manager that honours full screen says so on the root window.
    if (!property(x, display, root, "_NET_SUPPORTING_WM_CHECK")) {
        XWindow root_again = 0;
        XWindow parent = 0;
        XWindow* windows = nullptr;
        unsigned int count = 0;
        // Unlike XGetWindowProperty, XQueryTree returns nonzero on success. Looking at the root's
        // direct children is enough: with no window manager to reparent it, a top-level window
        // stays there.
        if (x.query_tree(display, root, &root_again, &parent, &windows, &count) != 0) {
            // SDL marks its windows with the process's id.
            for (unsigned int i = 0; i < count; ++i) {
                // A window without the property yields an empty optional, which equals no process
                // id. The loop goes on after a match, so every marked window is resized.
                if (property(x, display, windows[i], "_NET_WM_PID") ==
                    static_cast<unsigned long>(getpid())) {
                    x.move_resize_window(display, windows[i], 0, 0,
                                         static_cast<unsigned>(x.display_width(display, screen)),
                                         static_cast<unsigned>(x.display_height(display, screen)));
                    x.raise_window(display, windows[i]);
                    // Without a window manager nothing else hands out the keyboard focus. The
                    // final 0 is CurrentTime.
                    x.set_input_focus(display, windows[i], kRevertToParent, 0);
                }
            }
            if (windows != nullptr) {
                x.free(windows);
            }
        }
        // Waits until the server has handled the requests above; 0 keeps any queued events.
        x.sync(display, 0);
    }
    x.close_display(display);
    dlclose(library);
}

// The text lives in a static string, so the pointer holds only until the next call. An empty
// variable counts as unset, and DISPLAY wins when both are set: ":0" gives "cannot open the X
// display :0".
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
