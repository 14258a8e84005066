// The neighbour: another module of the simulator, written as simply as a typical one. At start it
// subclasses the simulator's main window and chains the notification slot, saving what was there;
// it counts every message and notification and passes each on; it puts "&Neighbour" under the
// menu bar's "&Modules" popup on every WM_NCPAINT and answers its command. At stop it puts back
// what it saved, without looking at what is there now: the unkind neighbour that a module must
// live with.
#include <windows.h>

#include <stdint.h>

#include "neighbour.h"

namespace {

// The simulator's protocol, as this module knows it.
constexpr uint32_t kNotifyTableId = 0x01;
constexpr uint32_t kNotifySlotOffset = 1088;

typedef int32_t(__stdcall* NotifyHandler)(int32_t kind, int32_t code, void* record);

HWND window = nullptr;
WNDPROC savedProc = nullptr;
NotifyHandler* slot = nullptr;
NotifyHandler savedHandler = nullptr;

}  // namespace

extern "C" {

struct ImportEntryRecord {
    uint32_t tableId;
    void* table;
};

struct LinkageWords {
    uint32_t reserved0;
    void(__stdcall* initModule)();
    void(__stdcall* deinitModule)();
    uint32_t reserved3;
    uint32_t reserved4;
    uint32_t version;
    uint32_t reserved6;
};

void __stdcall NeighbourInit();
void __stdcall NeighbourDeinit();

// The host fills the table's pointer before InitModule.
__declspec(dllexport) ImportEntryRecord ImportTable[4] = {{kNotifyTableId, nullptr}, {0, nullptr}};
__declspec(dllexport) LinkageWords Linkage = {0, NeighbourInit, NeighbourDeinit, 0, 0, 0, 0};
__declspec(dllexport) NeighbourRecord NeighbourState = {};

}  // extern "C"

namespace {

void LeaveControlWord()
{
    uint16_t word = NeighbourState.leaveControlWord;
    if (word)
        __asm__ volatile("fldcw %0" : : "m"(word));
}

HMENU FindPopup(HMENU menu, const char* text)
{
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char itemText[64] = "";
        HMENU popup = GetSubMenu(menu, position);
        if (popup && GetMenuStringA(menu, position, itemText, sizeof itemText, MF_BYPOSITION) &&
            lstrcmpA(itemText, text) == 0)
            return popup;
    }
    return nullptr;
}

// "&Modules" of the bar (another module's, or made here), and the entry in it, once.
void AddMenuEntry()
{
    HMENU bar = GetMenu(window);
    if (!bar)
        return;
    HMENU modules = FindPopup(bar, kModulesMenuText);
    if (!modules) {
        modules = CreatePopupMenu();
        if (!modules)
            return;
        if (!AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(modules),
                         kModulesMenuText)) {
            DestroyMenu(modules);
            return;
        }
    }
    if (GetMenuState(modules, kNeighbourCommandId, MF_BYCOMMAND) == static_cast<UINT>(-1))
        AppendMenuA(modules, MF_STRING, kNeighbourCommandId, kNeighbourMenuText);
}

LRESULT CALLBACK NeighbourWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++NeighbourState.messages;
    NeighbourState.lastMessage = message;
    if (message == WM_NCPAINT) {
        ++NeighbourState.ncPaints;
        AddMenuEntry();
    } else if (message == WM_COMMAND && LOWORD(wParam) == kNeighbourCommandId) {
        ++NeighbourState.commands;
        LeaveControlWord();
        return 0;
    }
    LRESULT result = CallWindowProcA(savedProc, hwnd, message, wParam, lParam);
    LeaveControlWord();
    return result;
}

int32_t __stdcall NeighbourNotify(int32_t kind, int32_t code, void* record)
{
    ++NeighbourState.notifications;
    NeighbourState.lastNotifyKind = kind;
    NeighbourState.lastNotifyCode = code;
    int32_t result = savedHandler ? savedHandler(kind, code, record) : 0;
    LeaveControlWord();
    return result;
}

}  // namespace

extern "C" void __stdcall NeighbourInit()
{
    ++NeighbourState.initCalls;
    window = FindWindowA("FS98MAIN", nullptr);
    if (window) {
        savedProc = reinterpret_cast<WNDPROC>(
            SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(NeighbourWindowProc)));
        NeighbourState.windowHooked = savedProc != nullptr;
    }
    if (ImportTable[0].table) {
        slot = reinterpret_cast<NotifyHandler*>(static_cast<char*>(ImportTable[0].table) +
                                                kNotifySlotOffset);
        savedHandler = *slot;
        *slot = NeighbourNotify;
        NeighbourState.slotHooked = 1;
    }
    LeaveControlWord();
}

// Puts back what it saved, whatever is there now.
extern "C" void __stdcall NeighbourDeinit()
{
    ++NeighbourState.deinitCalls;
    if (NeighbourState.windowHooked)
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(savedProc));
    if (NeighbourState.slotHooked)
        *slot = savedHandler;
    NeighbourState.windowHooked = NeighbourState.slotHooked = 0;
    LeaveControlWord();
}
