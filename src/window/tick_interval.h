#pragma once
#include <stdint.h>

// Ticks per second to the timer interval: values below 10 count as 10, 1000 / frequency rounded
// toward zero (20 gives 50 ms, above 1000 gives 0, which the platform raises to its minimum).
inline uint32_t TickIntervalMilliseconds(int32_t frequency)
{
    if (frequency < 10)
        frequency = 10;
    return static_cast<uint32_t>(1000 / frequency);
}
