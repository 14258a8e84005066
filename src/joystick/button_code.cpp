#include "button_code.h"

#include <string.h>

#include "../base/value_parse.h"

// The settings reader takes a stick's inputs by their codes without knowing the stick: the two
// counts are one.
static_assert(kInputsPerJoystick == kStickInputCodes, "the settings take every input of a stick");

namespace {

constexpr uint32_t kHatCentred = 0xFFFF;       // in the low word
constexpr uint32_t kFullCircle = 36000;        // hundredths of a degree
constexpr uint32_t kSector = 4500;
constexpr uint32_t kHalfSector = 2250;

unsigned Bit(int direction) { return 1u << direction; }

// The eighth of the circle a position falls into, 0 (up) to 7 (up-left), or -1 for none.
int SectorOf(uint32_t position)
{
    if ((position & 0xFFFF) == kHatCentred || position >= kFullCircle)
        return -1;
    return static_cast<int>((position + kHalfSector) / kSector % 8);
}

// A hat as a capture reads it: the directions it pushes and where it rests, none for a hat the
// stick lacks.
unsigned DirectionsRead(const StickInputs& read, int hat)
{
    return hat < read.hatCount ? HatDirections(read.hats[hat]) : 0;
}

}  // namespace

const char* HatDirectionName(HatDirection direction)
{
    static const char* const names[kDirectionsPerHat] = {"up", "right", "down", "left"};
    return names[direction % kDirectionsPerHat];
}

unsigned HatDirections(uint32_t position)
{
    int sector = SectorOf(position);
    if (sector < 0)
        return 0;
    int direction = sector / 2;
    // An odd sector lies between its direction and the next one clockwise.
    if (sector % 2 == 0)
        return Bit(direction);
    return Bit(direction) | Bit((direction + 1) % kDirectionsPerHat);
}

int HatRestingDirection(uint32_t position)
{
    int sector = SectorOf(position);
    return sector >= 0 && sector % 2 == 0 ? sector / 2 : -1;
}

bool InputPushed(const StickInputs& stick, int index)
{
    if (index >= 0 && index < kButtonsPerJoystick)
        return stick.buttons[index] != 0;
    if (!IsHatDirection(index) || HatOfIndex(index) >= stick.hatCount)
        return false;
    return (HatDirections(stick.hats[HatOfIndex(index)]) & Bit(DirectionOfIndex(index))) != 0;
}

int FindNewlyPressedButton(const uint8_t previous[kButtonsPerJoystick],
                           const uint8_t current[kButtonsPerJoystick])
{
    for (int button = 0; button < kButtonsPerJoystick; ++button) {
        if (previous[button] == 0 && current[button] != 0)
            return button;
    }
    return -1;
}

void StartStickCapture(StickCapture& capture, const StickInputs& read)
{
    memcpy(capture.buttons, read.buttons, sizeof capture.buttons);
    for (int hat = 0; hat < kHatsPerJoystick; ++hat)
        capture.hatsHeld[hat] = static_cast<uint8_t>(DirectionsRead(read, hat));
}

int FindNewPress(StickCapture& capture, const StickInputs& read)
{
    int found = FindNewlyPressedButton(capture.buttons, read.buttons);
    memcpy(capture.buttons, read.buttons, sizeof capture.buttons);
    for (int hat = 0; hat < kHatsPerJoystick; ++hat) {
        unsigned pushed = DirectionsRead(read, hat);
        int rest = pushed != 0 ? HatRestingDirection(read.hats[hat]) : -1;
        unsigned held = capture.hatsHeld[hat];
        if (found < 0 && rest >= 0 && (held & Bit(rest)) == 0)
            found = HatDirectionIndex(hat, static_cast<HatDirection>(rest));
        // Centred lets go of every direction, a rest holds its own alone, and a diagonal keeps
        // what was held of its two.
        held = rest >= 0 ? Bit(rest) : held & pushed;
        capture.hatsHeld[hat] = static_cast<uint8_t>(held);
    }
    return found;
}
