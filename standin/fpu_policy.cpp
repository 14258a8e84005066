/*
 * Keeps the x87 control word the host chose, and the word host services leave, and checks each
 * call into a module against them. EnterModuleCall loads the kept word and pushes an open slot
 * onto serviceLeftWords. LeaveService, run inside that call, writes its word into the innermost
 * slot. LeaveModuleCall pops that slot and expects either that word or the word the call went in
 * with. Calls nest, so each Enter must be paired with its Leave, innermost first.
 */
#include "fpu_policy.h"

#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "records.h"

namespace standin {
namespace {

bool hostWordKept = false;
uint16_t hostWord = 0;
bool serviceWordSet = false;
uint16_t serviceWord = 0;
// One per call into a module that has not returned yet, innermost last: the word a host service
// left during that call, or -1 while none did.
std::vector<int32_t> serviceLeftWords;

uint16_t ReadControlWord()
{
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void LoadControlWord(uint16_t word)
{
    __asm__ volatile("fldcw %0" : : "m"(word));
}

}  // namespace

bool ParseFpuControlWord(const std::string& text, uint16_t* word)
{
    if (lstrcmpiA(text.c_str(), "d3d") == 0) {
        *word = kFpuDirect3D;
    } else if (lstrcmpiA(text.c_str(), "default") == 0) {
        *word = kFpuDefault;
    } else {
        char* end = nullptr;
        unsigned long value = strtoul(text.c_str(), &end, 16);
        // strtoul with base 16 takes an optional "0x" and stops at the first non-hex character, so
        // a nonzero *end rejects trailing text such as "27fz". Empty text is rejected separately,
        // because strtoul would give 0 for it.
        if (text.empty() || *end || value > 0xFFFF)
            return false;
        *word = static_cast<uint16_t>(value);
    }
    return true;
}

void SetFpuControlWord(uint16_t word)
{
    hostWordKept = true;
    hostWord = word;
    LoadControlWord(word);
    Trace("FPU control word 0x%04x", word);
}

// Only forgets the word: the FPU keeps whatever was last loaded.
void UnsetFpuControlWord() { hostWordKept = false; }

bool FpuControlWordKept(uint16_t* word)
{
    if (hostWordKept && word)
        *word = hostWord;
    return hostWordKept;
}

void SetServiceFpuControlWord(uint16_t word)
{
    serviceWordSet = true;
    serviceWord = word;
    Trace("host services leave FPU control word 0x%04x", word);
}

void UnsetServiceFpuControlWord() { serviceWordSet = false; }

uint16_t CurrentFpuControlWord() { return ReadControlWord(); }

namespace fpu {

uint16_t EnterModuleCall()
{
    if (hostWordKept)
        LoadControlWord(hostWord);
    // -1 is the open slot; int32_t holds it apart from every 16-bit word.
    serviceLeftWords.push_back(-1);
    return ReadControlWord();
}

void LeaveModuleCall(uint16_t calledWith, const char* format, ...)
{
    uint16_t returnedWith = ReadControlWord();
    int32_t serviceLeft = -1;
    // A Leave without a matching Enter finds the stack empty and checks against calledWith alone.
    if (!serviceLeftWords.empty()) {
        serviceLeft = serviceLeftWords.back();
        serviceLeftWords.pop_back();
    }
    // Called with 0x027F, a service left 0x007F: a return with 0x007F passes, while a return with
    // 0x027F is recorded and 0x007F is loaded.
    uint16_t expected = serviceLeft >= 0 ? static_cast<uint16_t>(serviceLeft) : calledWith;
    if (returnedWith == expected)
        return;
    LoadControlWord(expected);
    char call[320];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(call, sizeof call, format, arguments);
    va_end(arguments);
    Records& records = Recorded();
    ++records.fpuChangeCount;
    // The count always grows; the details are kept only while recording.
    if (Recording())
        records.fpuChanges.push_back({call, calledWith, expected, returnedWith});
    Trace("FPU control word: %s was called with 0x%04x and returned with 0x%04x, not 0x%04x", call,
          calledWith, returnedWith, expected);
}

void EnterService(const char* format, ...)
{
    uint16_t word = ReadControlWord();
    if (!Recording())
        return;
    char name[64];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(name, sizeof name, format, arguments);
    va_end(arguments);
    Recorded().serviceFpuWords.push_back({name, word});
}

void LeaveService()
{
    if (!serviceWordSet)
        return;
    LoadControlWord(serviceWord);
    // Outside any module call there is no slot to mark, and only the load happens.
    if (!serviceLeftWords.empty())
        serviceLeftWords.back() = serviceWord;
}

}  // namespace fpu
}  // namespace standin
