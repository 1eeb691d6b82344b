/*
 * Translates SDL's key codes, modifier masks and mouse button masks into the virtual keys and
 * shift state used by the host window's events. The functions keep no state. A result of 0 from
 * the key functions means that there is no match, and callers test for it. ControlCharacterOfKey
 * works on the translated key, so it also serves hosts that do not get their keys from SDL.
 */
#include "platform/window/InputCodes.h"

#include <SDL.h>

namespace quorvane::platform {

namespace {

// Zero means that the scancode is not one of these pad keys, and the caller goes on to the
// keycode.
TVirtualKey KeypadKey(int32_t scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_1: return VK_NUMPAD1;
    case SDL_SCANCODE_KP_2: return VK_NUMPAD2;
    case SDL_SCANCODE_KP_3: return VK_NUMPAD3;
    case SDL_SCANCODE_KP_4: return VK_NUMPAD4;
    case SDL_SCANCODE_KP_5: return VK_NUMPAD5;
    case SDL_SCANCODE_KP_6: return VK_NUMPAD6;
    case SDL_SCANCODE_KP_7: return VK_NUMPAD7;
    case SDL_SCANCODE_KP_8: return VK_NUMPAD8;
    case SDL_SCANCODE_KP_9: return VK_NUMPAD9;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    // The pad's enter shares its code with the main return key, so it also yields control
    // character 13.
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    default: return 0;
    }
}

} // namespace

TVirtualKey VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode)
{
    // The pad is told apart by its scancode: its keycodes change with Num Lock.
    if (const TVirtualKey pad = KeypadKey(sdlScancode))
        return pad;
    // Letters, digits and F1 to F12 each form an unbroken run on both sides, so the offset carries
    // over: SDLK_c is 2 after SDLK_a and gives VK_A + 2. SDL names letter keys by their lowercase
    // character even while Shift is held, so no uppercase range is needed.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return static_cast<TVirtualKey>(VK_A + (sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return static_cast<TVirtualKey>(VK_0 + (sdlKeycode - SDLK_0));
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return static_cast<TVirtualKey>(VK_F1 + (sdlKeycode - SDLK_F1));
    switch (sdlKeycode) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    // Left and right modifiers fall together into one virtual key; handlers cannot tell the sides
    // apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LGUI:
    case SDLK_RGUI: return VK_LWIN;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    // Punctuation goes by keycode, so by the character the keyboard layout puts on the key and not
    // by the key's position.
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
    }
}

// Joins both masks into one set of flags. The KMOD masks cover the left and right key alike: left
// Ctrl with the left mouse button held gives ssCtrl and ssLeft. Lock keys and extra mouse buttons
// leave no flag.
TShiftState ShiftStateFromSdl(uint32_t sdlModifiers, uint32_t sdlMouseButtons)
{
    TShiftState shift = 0;
    if (sdlModifiers & KMOD_SHIFT)
        shift |= ssShift;
    if (sdlModifiers & KMOD_ALT)
        shift |= ssAlt;
    if (sdlModifiers & KMOD_CTRL)
        shift |= ssCtrl;
    if (sdlModifiers & KMOD_GUI)
        shift |= ssCommand;
    if (sdlMouseButtons & SDL_BUTTON_LMASK)
        shift |= ssLeft;
    if (sdlMouseButtons & SDL_BUTTON_RMASK)
        shift |= ssRight;
    if (sdlMouseButtons & SDL_BUTTON_MMASK)
        shift |= ssMiddle;
    return shift;
}

char16_t ControlCharacterOfKey(TVirtualKey key)
{
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    // These four virtual keys have the same numbers as their control characters, so a cast is
    // enough; a key added here must share that property.
    case VK_ESCAPE: return static_cast<char16_t>(key);
    default: return 0;
    }
}

} // namespace quorvane::platform
