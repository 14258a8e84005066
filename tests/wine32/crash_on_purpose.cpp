// A Windows program that ends the way it is told, for the check of scripts/wine32/run.sh: the
// status a program gives, or its crash, must come out of run.sh as a status, every time.
//   crash-on-purpose exit <n>                      main returns n
//   crash-on-purpose access-violation              a write through a null pointer
//   crash-on-purpose stack-overflow                main recurses until no stack is left
//   crash-on-purpose stack-overflow-beside-thread  the same while another thread waits for the
//                                                  main thread to end, then ends with 0
//   crash-on-purpose spawn <n>                     runs "crash-on-purpose exit <n>" as a child
//                                                  process and ends with its status
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

volatile int neverMinusOne = 0;
int* volatile nowhere = nullptr;

// Deeper and deeper, each frame kept, until the stack is gone.
__attribute__((noinline)) int Recurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == neverMinusOne - 1)
        return 0;
    return Recurse(depth + 1) + frame[0];
}

DWORD WINAPI OutliveTheMainThread(void* mainThread)
{
    WaitForSingleObject(static_cast<HANDLE>(mainThread), 60000);
    return 0;
}

// This program again as a child process, "exit <status>"; its status, or 100 where it did not run.
int Spawn(const char* status)
{
    char self[MAX_PATH];
    char commandLine[MAX_PATH + 32];
    if (GetModuleFileNameA(nullptr, self, sizeof self) == 0)
        return 100;
    snprintf(commandLine, sizeof commandLine, "\"%s\" exit %s", self, status);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        fprintf(stderr, "CreateProcessA failed with error %lu\n", GetLastError());
        return 100;
    }
    DWORD code = 100;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

int Usage()
{
    fputs("usage: crash-on-purpose exit <n> | access-violation | stack-overflow | "
          "stack-overflow-beside-thread | spawn <n>\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* how = argc > 1 ? argv[1] : "";
    if (strcmp(how, "exit") == 0 && argc > 2)
        return atoi(argv[2]);
    if (strcmp(how, "spawn") == 0 && argc > 2)
        return Spawn(argv[2]);
    if (strcmp(how, "access-violation") == 0) {
        *nowhere = 1;
        return 0;
    }
    if (strcmp(how, "stack-overflow-beside-thread") == 0) {
        HANDLE mainThread = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread,
                        SYNCHRONIZE, FALSE, 0);
        CloseHandle(CreateThread(nullptr, 0, OutliveTheMainThread, mainThread, 0, nullptr));
        return Recurse(0);
    }
    if (strcmp(how, "stack-overflow") == 0)
        return Recurse(0);
    return Usage();
}
