/*
 * Checks how SDL key codes, modifier masks and button masks translate into the virtual keys, shift
 * states and control characters the handlers work with.
 */
#include "platform/window/InputCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace quorvane::platform {
namespace {

TEST(InputCodes, SdlKeysMapToTheVirtualKeysTheHandlersCompare)
{
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scan;
        TVirtualKey expected;
    };
    // SDL's letter codes are lower-case ASCII: SDLK_a is 97, which as a virtual key means keypad
    // 1, so it has to become 65. The scancode is passed along because with Num Lock off keypad 1
    // reports SDLK_END, and only the scancode tells it from the real End key. A key without a
    // counterpart, such as F13, gives 0.
    const Case cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_w, SDL_SCANCODE_W, 87},
        {SDLK_s, SDL_SCANCODE_S, 83},
        {SDLK_d, SDL_SCANCODE_D, 68},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_1, SDL_SCANCODE_1, 49},
        {SDLK_4, SDL_SCANCODE_4, 52},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        // The keypad and function keys must not land on the codes of the letters and digits.
        {SDLK_KP_1, SDL_SCANCODE_KP_1, 97},
        {SDLK_END, SDL_SCANCODE_KP_1, 97}, // keypad 1 with Num Lock off
        {SDLK_KP_4, SDL_SCANCODE_KP_4, 100},
        {SDLK_F4, SDL_SCANCODE_F4, 115},
        {SDLK_F8, SDL_SCANCODE_F8, 119},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_F13, SDL_SCANCODE_F13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        EXPECT_EQ(VirtualKeyFromSdl(c.sym, c.scan), c.expected);
    }
}

TEST(InputCodes, ShiftStateAndControlCharacters)
{
    EXPECT_EQ(ShiftStateFromSdl(KMOD_LSHIFT | KMOD_RCTRL, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK),
              ssShift | ssCtrl | ssLeft | ssMiddle);
    // Left and right modifiers set the same flag, and Num Lock sets none.
    EXPECT_EQ(ShiftStateFromSdl(KMOD_LALT | KMOD_LGUI | KMOD_NUM, SDL_BUTTON_RMASK), ssAlt | ssCommand | ssRight);
    EXPECT_EQ(ControlCharacterOfKey(VK_BACK), u'\b');
    EXPECT_EQ(ControlCharacterOfKey(VK_RETURN), u'\r');
    EXPECT_EQ(ControlCharacterOfKey(VK_ESCAPE), u'\x1b');
    // 0 means that the key has no control character.
    EXPECT_EQ(ControlCharacterOfKey(VK_A), 0);
}

} // namespace
} // namespace quorvane::platform
