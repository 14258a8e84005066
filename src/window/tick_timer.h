// The module's periodic tick: a timer on the host's main window, whose WM_TIMER messages reach
// the module's window procedure.
#pragma once
#include <stdint.h>

#ifdef _WIN32
#include <windows.h>

// Starts the timer (id 0) on the window at the given ticks per second; the platform's answer.
UINT_PTR StartTickTimer(HWND hostWindow, int32_t frequency);
// Ends the timer that StartTickTimer set on the window.
void StopTickTimer(HWND hostWindow);
#endif

// Ticks per second to the timer interval: values below 10 count as 10, 1000 / frequency rounded
// toward zero (20 gives 50 ms, above 1000 gives 0, which the platform raises to its minimum).
inline uint32_t TickIntervalMilliseconds(int32_t frequency)
{
    if (frequency < 10)
        frequency = 10;
    return static_cast<uint32_t>(1000 / frequency);
}
