// The platform's clock, in milliseconds since the system started (it wraps around after 49 days):
// what the module moves by the time that passed reads it.
#pragma once
#include <stdint.h>

int32_t ClockMilliseconds();
