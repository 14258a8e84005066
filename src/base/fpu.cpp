/*
 * The innermost-entry pointer starts null, outside every entry.
 */
#include "fpu.h"

HostFpuEntry* innermostHostFpuEntry = nullptr;
