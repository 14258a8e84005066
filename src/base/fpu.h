// The x87 floating-point unit as the host leaves it. A simulator that draws with Direct3D runs
// with 24-bit precision by default, and a host may leave another rounding mode; the module's
// arithmetic (trim commands, unit conversions, the parsing of settings values) must give the same
// results as under the platform's default. So each entry point of the module works under the
// platform's default control word, and the host keeps its own environment everywhere else:
//   - a call from the host into the module (an entry) saves the host's environment and switches
//     to the module's word; when the entry returns or passes a message or notification on, the
//     host gets its environment back;
//   - a call from the module into the host (a host service) runs under the host's environment as
//     the host last left it, and whatever the service leaves in the FPU is what the host gets back
//     when the entry returns; the module's word is loaded again for the module's own work.
// A host service may call back into the module: each entry keeps its own saved environment on its
// own stack, linked to the entry it interrupted, so the innermost entry is always the one to use.
//
// Every switch declares all eight x87 registers clobbered: loading an environment also loads the
// register tags, so no value may be kept in a register across it.
#pragma once
#include <stdint.h>

// 53-bit precision, round to nearest, every exception masked.
constexpr uint16_t kModuleFpuControlWord = 0x027F;

// The x87 environment as FNSTENV stores it (28 bytes).
struct FpuEnvironment {
    uint32_t words[7];
};

// One call from the host into the module.
struct HostFpuEntry {
    FpuEnvironment host;     // the host's environment, as the host last left it
    HostFpuEntry* outer;     // the entry this one interrupted, or null
};

// The entry the module is in now; null outside every entry (then host calls switch nothing).
extern HostFpuEntry* innermostHostFpuEntry;

#define VARIMOND_X87_CLOBBERS "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

// Saves the host's environment and switches to the module's control word.
inline void EnterModuleFpu(HostFpuEntry& entry)
{
    uint16_t controlWord = kModuleFpuControlWord;
    __asm__ __volatile__("fnstenv %0\n\tfldcw %1"
                         : "=m"(entry.host)
                         : "m"(controlWord)
                         : VARIMOND_X87_CLOBBERS);
    entry.outer = innermostHostFpuEntry;
    innermostHostFpuEntry = &entry;
}

// Gives the host back its environment: as it was at EnterModuleFpu, or as a host service called
// since left it.
inline void LeaveModuleFpu(HostFpuEntry& entry)
{
    innermostHostFpuEntry = entry.outer;
    __asm__ __volatile__("fldenv %0" : : "m"(entry.host) : VARIMOND_X87_CLOBBERS);
}

// Before a call into the host: the host's environment, as the host last left it.
inline void EnterHostFpu()
{
    HostFpuEntry* entry = innermostHostFpuEntry;
    if (entry)
        __asm__ __volatile__("fldenv %0" : : "m"(entry->host) : VARIMOND_X87_CLOBBERS);
}

// After it: what the host left is kept for the host, and the module's word comes back.
inline void LeaveHostFpu()
{
    HostFpuEntry* entry = innermostHostFpuEntry;
    if (!entry)
        return;
    uint16_t controlWord = kModuleFpuControlWord;
    __asm__ __volatile__("fnstenv %0\n\tfldcw %1"
                         : "=m"(entry->host)
                         : "m"(controlWord)
                         : VARIMOND_X87_CLOBBERS);
}

#undef VARIMOND_X87_CLOBBERS
