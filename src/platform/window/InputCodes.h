#pragma once

#include <cstdint>

namespace quorvane::platform {

// Modifier and button flags of key and mouse events, one bit each as the handlers test them.
using TShiftState = uint32_t;
inline constexpr TShiftState ssShift = 0x001;
inline constexpr TShiftState ssAlt = 0x002;
inline constexpr TShiftState ssCtrl = 0x004;
inline constexpr TShiftState ssLeft = 0x008;
inline constexpr TShiftState ssRight = 0x010;
inline constexpr TShiftState ssMiddle = 0x020;
inline constexpr TShiftState ssDouble = 0x040;
inline constexpr TShiftState ssCommand = 0x200;

enum TMouseButton : int32_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Virtual key codes. Letters and digits are their upper-case ASCII codes; the numeric pad
// and the function keys have codes of their own, so keypad 1 is never taken for "1" and
// F8 (119) is never confused with anything the game binds.
using TVirtualKey = uint16_t;
inline constexpr TVirtualKey VK_BACK = 8;
inline constexpr TVirtualKey VK_TAB = 9;
inline constexpr TVirtualKey VK_RETURN = 13;
inline constexpr TVirtualKey VK_SHIFT = 16;
inline constexpr TVirtualKey VK_CONTROL = 17;
inline constexpr TVirtualKey VK_MENU = 18;
inline constexpr TVirtualKey VK_PAUSE = 19;
inline constexpr TVirtualKey VK_CAPITAL = 20;
inline constexpr TVirtualKey VK_ESCAPE = 27;
inline constexpr TVirtualKey VK_SPACE = 32;
inline constexpr TVirtualKey VK_PRIOR = 33;
inline constexpr TVirtualKey VK_NEXT = 34;
inline constexpr TVirtualKey VK_END = 35;
inline constexpr TVirtualKey VK_HOME = 36;
inline constexpr TVirtualKey VK_LEFT = 37;
inline constexpr TVirtualKey VK_UP = 38;
inline constexpr TVirtualKey VK_RIGHT = 39;
inline constexpr TVirtualKey VK_DOWN = 40;
inline constexpr TVirtualKey VK_INSERT = 45;
inline constexpr TVirtualKey VK_DELETE = 46;
inline constexpr TVirtualKey VK_0 = '0';
inline constexpr TVirtualKey VK_1 = '1';
inline constexpr TVirtualKey VK_2 = '2';
inline constexpr TVirtualKey VK_3 = '3';
inline constexpr TVirtualKey VK_4 = '4';
inline constexpr TVirtualKey VK_5 = '5';
inline constexpr TVirtualKey VK_6 = '6';
inline constexpr TVirtualKey VK_7 = '7';
inline constexpr TVirtualKey VK_8 = '8';
inline constexpr TVirtualKey VK_9 = '9';
inline constexpr TVirtualKey VK_A = 'A';
inline constexpr TVirtualKey VK_B = 'B';
inline constexpr TVirtualKey VK_C = 'C';
inline constexpr TVirtualKey VK_D = 'D';
inline constexpr TVirtualKey VK_E = 'E';
inline constexpr TVirtualKey VK_F = 'F';
inline constexpr TVirtualKey VK_G = 'G';
inline constexpr TVirtualKey VK_H = 'H';
inline constexpr TVirtualKey VK_I = 'I';
inline constexpr TVirtualKey VK_J = 'J';
inline constexpr TVirtualKey VK_K = 'K';
inline constexpr TVirtualKey VK_L = 'L';
inline constexpr TVirtualKey VK_M = 'M';
inline constexpr TVirtualKey VK_N = 'N';
inline constexpr TVirtualKey VK_O = 'O';
inline constexpr TVirtualKey VK_P = 'P';
inline constexpr TVirtualKey VK_Q = 'Q';
inline constexpr TVirtualKey VK_R = 'R';
inline constexpr TVirtualKey VK_S = 'S';
inline constexpr TVirtualKey VK_T = 'T';
inline constexpr TVirtualKey VK_U = 'U';
inline constexpr TVirtualKey VK_V = 'V';
inline constexpr TVirtualKey VK_W = 'W';
inline constexpr TVirtualKey VK_X = 'X';
inline constexpr TVirtualKey VK_Y = 'Y';
inline constexpr TVirtualKey VK_Z = 'Z';
inline constexpr TVirtualKey VK_LWIN = 91;
inline constexpr TVirtualKey VK_NUMPAD0 = 96;
inline constexpr TVirtualKey VK_NUMPAD1 = 97;
inline constexpr TVirtualKey VK_NUMPAD2 = 98;
inline constexpr TVirtualKey VK_NUMPAD3 = 99;
inline constexpr TVirtualKey VK_NUMPAD4 = 100;
inline constexpr TVirtualKey VK_NUMPAD5 = 101;
inline constexpr TVirtualKey VK_NUMPAD6 = 102;
inline constexpr TVirtualKey VK_NUMPAD7 = 103;
inline constexpr TVirtualKey VK_NUMPAD8 = 104;
inline constexpr TVirtualKey VK_NUMPAD9 = 105;
inline constexpr TVirtualKey VK_MULTIPLY = 106;
inline constexpr TVirtualKey VK_ADD = 107;
inline constexpr TVirtualKey VK_SUBTRACT = 109;
inline constexpr TVirtualKey VK_DECIMAL = 110;
inline constexpr TVirtualKey VK_DIVIDE = 111;
inline constexpr TVirtualKey VK_F1 = 112;
inline constexpr TVirtualKey VK_F2 = 113;
inline constexpr TVirtualKey VK_F3 = 114;
inline constexpr TVirtualKey VK_F4 = 115;
inline constexpr TVirtualKey VK_F5 = 116;
inline constexpr TVirtualKey VK_F6 = 117;
inline constexpr TVirtualKey VK_F7 = 118;
inline constexpr TVirtualKey VK_F8 = 119;
inline constexpr TVirtualKey VK_F9 = 120;
inline constexpr TVirtualKey VK_F10 = 121;
inline constexpr TVirtualKey VK_F11 = 122;
inline constexpr TVirtualKey VK_F12 = 123;
inline constexpr TVirtualKey VK_OEM_1 = 186;      // ;:
inline constexpr TVirtualKey VK_OEM_PLUS = 187;   // =+
inline constexpr TVirtualKey VK_OEM_COMMA = 188;  // ,<
inline constexpr TVirtualKey VK_OEM_MINUS = 189;  // -_
inline constexpr TVirtualKey VK_OEM_PERIOD = 190; // .>
inline constexpr TVirtualKey VK_OEM_2 = 191;      // /?
inline constexpr TVirtualKey VK_OEM_3 = 192;      // `~
inline constexpr TVirtualKey VK_OEM_4 = 219;      // [{
inline constexpr TVirtualKey VK_OEM_5 = 220;      // backslash
inline constexpr TVirtualKey VK_OEM_6 = 221;      // ]}
inline constexpr TVirtualKey VK_OEM_7 = 222;      // '"

// The virtual key of an SDL key (keycode and scancode of the event); 0 for a key without one.
TVirtualKey VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);
// Shift state from SDL's modifier mask and mouse button mask.
TShiftState ShiftStateFromSdl(uint32_t sdlModifiers, uint32_t sdlMouseButtons);
// The character a key produces as a control character of its own (backspace 8, tab 9,
// return 13, escape 27); text input never reports these. 0 for every other key.
char16_t ControlCharacterOfKey(TVirtualKey key);

} // namespace quorvane::platform
