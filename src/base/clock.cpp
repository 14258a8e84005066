/*
 * Returns the tick count cast to int32, which turns negative after 2^31 ms.
 */
#include "clock.h"

#include <windows.h>

int32_t ClockMilliseconds()
{
    return static_cast<int32_t>(GetTickCount());
}
