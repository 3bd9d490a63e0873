#include "platform/portmaster/sdl2_screen.h"

#include <SDL.h>

namespace portmaster {

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

bool failed(std::string& reason) {
    reason = SDL_GetError();
    return false;
}

// PortMaster's launcher maps the buttons to these keys through gptokeyb (zentrova.gptk: Start
// and A are Return, Select is Escape); a keyboard has them too.
bool is_end_key(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE;
}

// The same buttons of a controller that SDL knows, by the mapping the launcher exports in
// SDL_GAMECONTROLLERCONFIG, so they end the demo without gptokeyb too.
bool is_end_button(Uint8 button) {
    return button == SDL_CONTROLLER_BUTTON_START || button == SDL_CONTROLLER_BUTTON_BACK ||
           button == SDL_CONTROLLER_BUTTON_A;
}

// A window of the whole screen, whatever its size (on an X server without a window manager, a
// window of the screen's size at its corner covers it too), and its renderer.
bool make_window(const SDL_DisplayMode& screen) {
    window = SDL_CreateWindow("Zentrova", 0, 0, screen.w, screen.h,
                              SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    return renderer != nullptr;
}

}  // namespace

bool open_screen(int width, int height, std::string& reason) {
    // The controller is the handheld's own: its buttons count whether or not a window manager
    // has given the demo's window the focus (SDL drops them otherwise).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        return failed(reason);
    }
    SDL_DisplayMode screen{};
    if (SDL_GetDesktopDisplayMode(0, &screen) != 0) {
        return failed(reason);
    }
    // Shown at the display's pace where the renderer can wait for it (a hint: a renderer
    // without it is still taken), so the loop does not draw frames nobody sees.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    // The device's GPU renderer first. Where its driver fails, SDL's own software renderer
    // draws the picture, in a new window: the failed renderer may have changed the window.
    if (!make_window(screen)) {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (!make_window(screen)) {
            return failed(reason);
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (texture == nullptr || SDL_RenderSetLogicalSize(renderer, width, height) != 0 ||
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
        return failed(reason);
    }
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void show_picture(const std::uint16_t* pixels, int pitch) {
    SDL_UpdateTexture(texture, nullptr, pixels, pitch);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// A press ends the demo, never a release: the button that started it from the firmware's menu
// may still be coming up.
bool take_end_request() {
    bool asked = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                asked = true;
                break;
            case SDL_KEYDOWN:
                asked = asked || (!event.key.repeat && is_end_key(event.key.keysym.sym));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                SDL_GameControllerOpen(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                asked = asked || is_end_button(event.cbutton.button);
                break;
            default:
                break;
        }
    }
    return asked;
}

std::uint32_t ticks() {
    return SDL_GetTicks();
}

}  // namespace portmaster
