/*
 * Feeds hand-made SDL events to the rule that ends the demo, first directly and then after the
 * desktop translation. The rule itself answers to joystick button 8 alone, so a key or a closed
 * window ends the demo only once translate_desktop_event has rewritten it. Translation therefore
 * has to come before ends_demo.
 */
#include "shell/quit_rule.h"

#include <gtest/gtest.h>

#include "platform/desktop_buttons.h"

namespace {

SDL_Event joystick_button(Uint8 type, Uint8 button) {
    SDL_Event event{};
    // SDL_Event is a union whose members all begin with the type, so setting it here also sets
    // event.type, which the failure messages print.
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

TEST(QuitRule, OnlyButtonEightEndsTheDemoPressedOrReleased) {
    struct Case {
        SDL_Event event;
        bool ends;
    };
    const Case cases[] = {
        {joystick_button(SDL_JOYBUTTONDOWN, 8), true},
        {joystick_button(SDL_JOYBUTTONUP, 8), true},
        {joystick_button(SDL_JOYBUTTONDOWN, 7), false},
        {joystick_button(SDL_JOYBUTTONUP, 9), false},
        {joystick_button(SDL_JOYBUTTONDOWN, 0), false},
        {of_type(SDL_QUIT), false},
        {key(SDL_KEYDOWN, SDLK_ESCAPE), false},  // the desktop stand-in translates keys first
        {of_type(SDL_JOYAXISMOTION), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ends_demo(c.event), c.ends) << "event type " << int(c.event.type);
    }
}

TEST(DesktopButtons, StartKeysAndTheWindowCloseBecomeButtonEight) {
    struct Case {
        SDL_Event event;
        bool ends;
    };
    const Case cases[] = {
        {key(SDL_KEYDOWN, SDLK_ESCAPE), true},
        {key(SDL_KEYUP, SDLK_ESCAPE), true},
        {key(SDL_KEYDOWN, SDLK_RETURN), true},
        {key(SDL_KEYUP, SDLK_KP_ENTER), true},
        {key(SDL_KEYDOWN, SDLK_SPACE), false},
        {key(SDL_KEYDOWN, SDLK_q), false},
        {of_type(SDL_QUIT), true},
        {of_type(SDL_MOUSEBUTTONDOWN), false},
        {joystick_button(SDL_JOYBUTTONDOWN, 8), true},  // a real controller passes unchanged
        {joystick_button(SDL_JOYBUTTONDOWN, 3), false},
    };
    for (const Case& c : cases) {
        // The translation rewrites the event in place, so it works on a copy; the message below
        // can then still name the type that went in.
        SDL_Event event = c.event;
        platform::translate_desktop_event(event);
        EXPECT_EQ(ends_demo(event), c.ends) << "event type " << int(c.event.type);
    }
}

TEST(DesktopButtons, KeyPressAndReleaseKeepTheirDirection) {
    SDL_Event press = key(SDL_KEYDOWN, SDLK_RETURN);
    SDL_Event release = key(SDL_KEYUP, SDLK_RETURN);
    platform::translate_desktop_event(press);
    platform::translate_desktop_event(release);
    EXPECT_EQ(press.type, SDL_JOYBUTTONDOWN);
    // ends_demo gives the same answer for a press and a release, so the direction is checked on
    // the event itself. The key helper sets no state, which means that the translation has to
    // supply it.
    EXPECT_EQ(press.jbutton.state, SDL_PRESSED);
    EXPECT_EQ(release.type, SDL_JOYBUTTONUP);
    EXPECT_EQ(release.jbutton.state, SDL_RELEASED);
    EXPECT_EQ(release.jbutton.which, 0);
}

}  // namespace
