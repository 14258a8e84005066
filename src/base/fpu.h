// The x87 floating-point unit as the host leaves it. A simulator that draws with Direct3D runs
// with 24-bit precision by default, and a host may leave another rounding mode; the module's
// arithmetic (trim commands, unit conversions, the parsing of settings values) must give the same
// results as under the platform's default. Each entry point of the module therefore works under
// the platform's default control word and gives the host back its whole FPU environment
// (control word and exception flags) when it returns or calls on to the host.
#pragma once
#include <stdint.h>

// 53-bit precision, round to nearest, every exception masked.
constexpr uint16_t kModuleFpuControlWord = 0x027F;

// The x87 environment as FNSTENV stores it in 32-bit protected mode.
struct FpuEnvironment {
    uint32_t words[7];
};

// Saves the host's environment and switches to the module's control word.
inline void EnterModuleFpu(FpuEnvironment& host)
{
    uint16_t controlWord = kModuleFpuControlWord;
    __asm__ __volatile__("fnstenv %0\n\tfldcw %1" : "=m"(host) : "m"(controlWord) : "memory");
}

// Gives the host back its environment, as it was at EnterModuleFpu.
inline void LeaveModuleFpu(const FpuEnvironment& host)
{
    __asm__ __volatile__("fldenv %0" : : "m"(host) : "memory");
}
