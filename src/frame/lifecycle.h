// The module's life: what start and stop keep that the rest of the frame reads.
#pragma once
#include <windows.h>

// The module's own instance (its resources are there).
HINSTANCE ModuleInstance();
