#include "button_code.h"

int FindNewlyPressedButton(const uint8_t previous[kButtonsPerJoystick],
                           const uint8_t current[kButtonsPerJoystick])
{
    for (int button = 0; button < kButtonsPerJoystick; ++button) {
        if (previous[button] == 0 && current[button] != 0)
            return button;
    }
    return -1;
}
