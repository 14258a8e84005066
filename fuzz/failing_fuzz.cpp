// A fuzzer that fails on purpose, to watch the fuzz stage fail: scripts/fuzz.sh runs it first
// when VARIMOND_FUZZ_FAIL names one of the faults libFuzzer must catch, and then the stage (and
// scripts/test.sh) must end with an error and the path of the input libFuzzer wrote.
//   crash     a heap buffer overrun, found by AddressSanitizer
//   leak      a block never given back, found by LeakSanitizer
//   timeout   an input that never ends (caught after the -timeout of scripts/fuzz.sh)
//   oom       an allocation beyond the -rss_limit_mb of scripts/fuzz.sh
// Any other value, or none, tests nothing and fails nothing. Every non-empty input fails, so the
// fault is found at once.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Where a leaked block's address is dropped, so that the compiler keeps the allocation.
void* volatile sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const fault = getenv("VARIMOND_FUZZ_FAIL");
    if (!fault || size == 0)
        return 0;
    if (strcmp(fault, "crash") == 0) {
        sink = malloc(size);
        memcpy(sink, data, size);
        static_cast<volatile char*>(sink)[size] = 0;    // one byte past the block
        free(sink);
    } else if (strcmp(fault, "leak") == 0) {
        sink = malloc(size);
        sink = nullptr;
    } else if (strcmp(fault, "timeout") == 0) {
        for (volatile uint32_t spin = 0;; spin = spin + 1) {
        }
    } else if (strcmp(fault, "oom") == 0) {
        volatile size_t huge = size_t(3) << 30;
        sink = malloc(huge);
        free(sink);
    }
    return 0;
}
