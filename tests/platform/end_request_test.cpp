#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gp2x/gp2x_device.h"
#include "platform/handheld/handheld_device.h"
#include "platform/platform.h"

// sdl12-compat drops the surface of a windowed video mode at SDL_Quit without freeing it. The
// stack LeakSanitizer records ends in SDL2, which has no frame pointers, so the library is named:
// nothing else in this test allocates through it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n";
}

namespace {

static_assert(gp2x::kDevice.end_button == 8, "the GP2X's Start is its joystick button 8");

// The Start button: the handheld's own on its SDL port; on a desktop, a controller's button
// numbered as the GP2X's.
#ifdef ZENTROVA_SDL_HANDHELD
const Uint8 kStart = platform::kThisHandheld.end_button;
#else
const Uint8 kStart = gp2x::kDevice.end_button;
#endif

SDL_Event joystick_button(Uint8 type, Uint8 button) {
    SDL_Event event{};
    event.jbutton.type = type;
    event.jbutton.button = button;
    return event;
}

SDL_Event key(Uint8 type, SDLKey sym) {
    SDL_Event event{};
    event.key.type = type;
    event.key.keysym.sym = sym;
    return event;
}

SDL_Event of_type(Uint8 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// The events reach the platform as the demo's do: through SDL's queue.
class EndRequest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(320, 240, 16, 0), nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Whether this event, queued alone, ends the demo; the platform takes it from the queue.
    static bool ends(SDL_Event event) {
        SDL_Event drained;
        while (SDL_PollEvent(&drained)) {
        }
        EXPECT_EQ(SDL_PushEvent(&event), 0);
        const bool ended = platform::viewer_asked_to_end();
        EXPECT_EQ(SDL_PollEvent(&drained), 0) << "the event was left in the queue";
        return ended;
    }
};

TEST_F(EndRequest, StartEndsTheDemoPressedOrReleased) {
    struct Case {
        SDL_Event event;
        bool ends;
    };
    const Case cases[] = {
        {joystick_button(SDL_JOYBUTTONDOWN, kStart), true},
        {joystick_button(SDL_JOYBUTTONUP, kStart), true},
        {joystick_button(SDL_JOYBUTTONDOWN, static_cast<Uint8>(kStart - 1)), false},
        {joystick_button(SDL_JOYBUTTONUP, static_cast<Uint8>(kStart + 1)), false},
        {of_type(SDL_JOYAXISMOTION), false},
        {of_type(SDL_MOUSEBUTTONDOWN), false},
        {key(SDL_KEYDOWN, SDLK_SPACE), false},
        {key(SDL_KEYDOWN, SDLK_q), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ends(c.event), c.ends) << "event type " << int(c.event.type);
    }
}

// The handheld has no keyboard and no window: only its Start button ends the demo, and SDL's
// quit event (which it posts on an interrupt) does not. A desktop has no Start button, so its
// Start keys and the window's close request stand in for it.
TEST_F(EndRequest, KeysAndTheWindowCloseActAsStartOnlyOnTheDesktop) {
#ifdef ZENTROVA_SDL_HANDHELD
    constexpr bool kDesktop = false;
#else
    constexpr bool kDesktop = true;
#endif
    for (const SDL_Event& event :
         {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_RETURN),
          key(SDL_KEYUP, SDLK_KP_ENTER), of_type(SDL_QUIT)}) {
        EXPECT_EQ(ends(event), kDesktop) << "event type " << int(event.type);
    }
}

}  // namespace
