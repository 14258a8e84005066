// The old name of standin/support/aircraft_file_writer.h, kept only for trim_hold_test.cpp and
// trim_keys_test.cpp until they include the writer by its own name; the module's reader is
// src/aircraft/aircraft_files.h. Remove this file then.
#pragma once
#include "aircraft_file_writer.h"
