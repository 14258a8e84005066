// The x87 FPU control word of the host's thread around each call into a module, and around each
// host service a module calls. The host keeps a word of its own when given one and loads it
// before every call into a module (DllMain at load and unload, InitModule, DeinitModule, messages,
// notifications); after the call it records one that came back with another word
// (Records::fpuChanges) and puts its own back.
#pragma once
#include <stdint.h>

#include <string>

namespace standin {

// What Direct3D leaves by default: 24-bit precision, round to nearest, exceptions masked.
constexpr uint16_t kFpuDirect3D = 0x007F;
// The platform's default for a new process: 53-bit precision, round to nearest.
constexpr uint16_t kFpuDefault = 0x027F;
// "d3d" or "default" (in any case; they win over the hexadecimal reading of "d3d"), or a
// hexadecimal word ("0x027f" or "27f").
bool ParseFpuControlWord(const std::string& text, uint16_t* word);
// Loads the word now and keeps it for every call into a module.
void SetFpuControlWord(uint16_t word);
// Keeps none: every call runs with the word the thread has; changes are still recorded and undone.
void UnsetFpuControlWord();
bool FpuControlWordKept(uint16_t* word);
// Makes every host service (reading a variable, sending an event, showing a text) load this word
// just before it returns, as a simulator's services may (Direct3D called inside one): the host then
// runs under that word, and a module must give it back so when it returns. The host's check at the
// return of a call into a module expects the word the last such service left, if one ran.
void SetServiceFpuControlWord(uint16_t word);
void UnsetServiceFpuControlWord();
uint16_t CurrentFpuControlWord();

// For the host's own rooms: the two sides of the policy.
namespace fpu {

// Before a call into a module: the host's word in; answers the word the call goes in with.
uint16_t EnterModuleCall();
// After it: the call must come back with the word it went in with, or with the one a host
// service left during it (that change is the host's own). Another is recorded as the module's
// doing under the call's name, and the host's word put back.
void LeaveModuleCall(uint16_t calledWith, const char* format, ...) __attribute__((format(printf, 2, 3)));

// At the start of a host service: the word it finds is recorded under the service's name.
void EnterService(const char* format, ...) __attribute__((format(printf, 1, 2)));
// At its end: the word SetServiceFpuControlWord chose, if one is set.
void LeaveService();

}  // namespace fpu
}  // namespace standin
