/*
 * Starts and stops the host window's tick timer, always under the one id 0.
 */
#include "tick_timer.h"

namespace {
constexpr UINT_PTR kTickTimerId = 0;
}

UINT_PTR StartTickTimer(HWND hostWindow, int32_t frequency)
{
    return SetTimer(hostWindow, kTickTimerId, TickIntervalMilliseconds(frequency), nullptr);
}

void StopTickTimer(HWND hostWindow)
{
    KillTimer(hostWindow, kTickTimerId);
}
