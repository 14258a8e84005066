// The fields of an aircraft's ".air" file that the module reads: record id in the high 16 bits,
// byte offset within that record's data in the low 16 bits. Each field is 8 bytes.
#pragma once
#include <stdint.h>

// Record 0x0320 at 64: the elevator trim limit, a double.
constexpr uint32_t kAirTrimLimitKey = 0x03200040;
// Record 0x1101 at 170: the elevator trim pitch moment, a double.
constexpr uint32_t kAirTrimPitchMomentKey = 0x110100AA;
// Record 0x1101 at 142: the elevator pitch moment, stored as a 32-bit integer n in the first four
// of its eight bytes; its value is (n - 4813) * 2^-11.
constexpr uint32_t kAirElevatorPitchMomentKey = 0x1101008E;
constexpr uint32_t kAirFieldSize = 8;
