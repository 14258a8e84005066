/*
 * Holds the one ModuleState; DllMain zeroes it when the library attaches.
 */
#include "module_state.h"

ModuleState moduleState;
