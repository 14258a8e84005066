// ButtonCode: a joystick button as a 16-bit value, device index (slot in the joystick table) in
// the high byte, the stick's input in the low byte: a button 0 to 127 (into rgbButtons), or a
// direction of one of its four hats, 0x80 + hat × 4 + direction; 0xFFFF is no button.
//
// What a stick's read state tells of each input is decided here, free of the platform: a hat's
// angle as the directions it pushes, a hat the stick lacks as none, and a capture's new press.
#pragma once
#include <stdint.h>

typedef uint16_t ButtonCode;

constexpr ButtonCode kNoButton = 0xFFFF;
constexpr int kMaxJoysticks = 8;
constexpr int kButtonsPerJoystick = 128;
constexpr int kHatsPerJoystick = 4;
constexpr int kDirectionsPerHat = 4;
// The inputs of a stick a code can name: the buttons, then the hats' directions (0x80 to 0x8f).
constexpr int kInputsPerJoystick = kButtonsPerJoystick + kHatsPerJoystick * kDirectionsPerHat;

inline int ButtonDevice(ButtonCode code) { return code >> 8; }
inline int ButtonIndex(ButtonCode code) { return code & 0xFF; }
inline ButtonCode MakeButtonCode(int device, int button)
{
    return static_cast<ButtonCode>(device * 256 + button);
}

// A hat's directions clockwise from up, as the angle goes.
enum HatDirection : uint8_t { HatUp, HatRight, HatDown, HatLeft };

// A button index (the low byte of a code) that names a hat's direction, and which.
inline bool IsHatDirection(int index) { return index >= kButtonsPerJoystick && index < kInputsPerJoystick; }
inline int HatOfIndex(int index) { return (index - kButtonsPerJoystick) / kDirectionsPerHat; }
inline HatDirection DirectionOfIndex(int index)
{
    return static_cast<HatDirection>((index - kButtonsPerJoystick) % kDirectionsPerHat);
}
inline int HatDirectionIndex(int hat, HatDirection direction)
{
    return kButtonsPerJoystick + hat * kDirectionsPerHat + direction;
}
// "up", "right", "down" or "left".
const char* HatDirectionName(HatDirection direction);

// The directions a hat's position (rgdwPOV: hundredths of a degree clockwise from up) pushes, one
// bit each (1 << HatUp ...): eight sectors of 45 degrees centred on the directions, a diagonal
// sector both of its neighbours; centred (low word 0xFFFF) and an angle of 36000 or more none.
unsigned HatDirections(uint32_t position);
// The direction a hat rests on: a main sector's, or -1 (centred, a diagonal, no angle).
int HatRestingDirection(uint32_t position);

// What one read of a stick holds, as the joystick table keeps it. hatCount: the hats the stick
// has (0 to 4); the positions of the others tell nothing and are never looked at.
struct StickInputs {
    const uint8_t* buttons;     // kButtonsPerJoystick bytes, nonzero when held
    const uint32_t* hats;       // kHatsPerJoystick positions
    int hatCount;
};

// Whether the read shows the input (a button index or a hat's direction) pushed: false for a hat
// the stick lacks (it reads none, never "up") and for an index that names no input.
bool InputPushed(const StickInputs& stick, int index);

// What one read of a button tells. Unknown: its stick could not be read (not acquired, input
// lost, unplugged, another program in front), which says nothing of the button.
enum class ButtonRead : uint8_t { Up, Down, Unknown };

// The first button whose byte went from zero to nonzero between two reads, or -1.
int FindNewlyPressedButton(const uint8_t previous[kButtonsPerJoystick],
                           const uint8_t current[kButtonsPerJoystick]);

// What a capture keeps of a stick between its reads: its buttons as last read, and per hat the
// directions it counts as held. A hat counts as pressed in a direction when it comes to rest on
// it (a main sector) while that direction was not held: pushing left by way of up-left is a press
// of left once the hat rests there, a diagonal is never one, and rolling from up through up-right
// back to up is no new press.
struct StickCapture {
    uint8_t buttons[kButtonsPerJoystick];
    uint8_t hatsHeld[kHatsPerJoystick];
};

// The read where a capture starts: whatever it shows held is no press.
void StartStickCapture(StickCapture& capture, const StickInputs& read);
// The first input newly pushed since the capture's last read (the lowest button, else the first
// hat's direction newly rested on), or -1; the capture goes on from this read.
int FindNewPress(StickCapture& capture, const StickInputs& read);
