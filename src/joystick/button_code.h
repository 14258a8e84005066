// ButtonCode: a joystick button as a 16-bit value, device index (slot in the joystick table) in
// the high byte, button index (0 to 127, into rgbButtons) in the low byte; 0xFFFF is no button.
#pragma once
#include <stdint.h>

typedef uint16_t ButtonCode;

constexpr ButtonCode kNoButton = 0xFFFF;
constexpr int kMaxJoysticks = 8;
constexpr int kButtonsPerJoystick = 128;

inline int ButtonDevice(ButtonCode code) { return code >> 8; }
inline int ButtonIndex(ButtonCode code) { return code & 0xFF; }
inline ButtonCode MakeButtonCode(int device, int button)
{
    return static_cast<ButtonCode>(device * 256 + button);
}

// What one read of a button tells. Unknown: its stick could not be read (not acquired, input
// lost, unplugged, another program in front), which says nothing of the button.
enum class ButtonRead : uint8_t { Up, Down, Unknown };

// The first button whose byte went from zero to nonzero between two reads, or -1.
int FindNewlyPressedButton(const uint8_t previous[kButtonsPerJoystick],
                           const uint8_t current[kButtonsPerJoystick]);
