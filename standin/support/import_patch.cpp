/*
 * Finds an import's slot in the module's import address table by walking its import descriptors,
 * then writes a replacement there or points it at a counting thunk. Thunks are laid out one after
 * another in a single executable block, allocated on first use, and record i of the records array
 * belongs to thunk i. RecordOfThunk recognises a slot that already holds one of these thunks, so
 * it is reused rather than wrapped again. WriteSlot lifts the page's protection only for the one
 * write.
 */
#include "import_patch.h"

#include <string.h>

namespace standin {

namespace {

// The import address table entry of dllName!functionName, or null.
void** ImportSlot(HMODULE module, const char* dllName, const char* functionName)
{
    // A null module yields null before any header is read.
    if (!module)
        return nullptr;
    BYTE* base = reinterpret_cast<BYTE*>(module);
    IMAGE_DOS_HEADER* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    IMAGE_NT_HEADERS* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module without an import directory has no slot to find.
    if (!directory.VirtualAddress)
        return nullptr;
    // The descriptor list ends at an entry whose Name is zero.
    for (IMAGE_IMPORT_DESCRIPTOR* import =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name; ++import) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + import->Name), dllName) != 0)
            continue;
        // Names are read from OriginalFirstThunk when present, because the loader fills FirstThunk
        // with addresses; both arrays advance together, so a match in names is the same index in
        // addresses.
        IMAGE_THUNK_DATA* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
            base + (import->OriginalFirstThunk ? import->OriginalFirstThunk : import->FirstThunk));
        IMAGE_THUNK_DATA* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            // Imports by ordinal carry no name to compare, so they are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            // The function name is compared case-sensitively, unlike the DLL name.
            if (strcmp(reinterpret_cast<const char*>(byName->Name), functionName) == 0)
                return reinterpret_cast<void**>(&addresses->u1.Function);
        }
    }
    return nullptr;
}

// The counting thunks: 16 bytes of 32-bit x86 code each, in one block of executable memory, and
// their records beside them in this program's data.
//   F0 FF 05 <&calls>    lock inc dword ptr [calls]
//   FF 25 <&target>      jmp dword ptr [target]
static_assert(sizeof(void*) == 4, "the counting thunks are 32-bit x86 code");
constexpr int kThunkSize = 16;
// 1,024 thunks of 16 bytes make a 16,384-byte code block.
constexpr int kThunks = 1024;
CountedImport records[kThunks];
BYTE* thunkCode = nullptr;
// Counts records and code slots alike; used ones are never freed or reused.
int thunksUsed = 0;

CountedImport* RecordOfThunk(void* address)
{
    for (int i = 0; i < thunksUsed; ++i) {
        if (records[i].thunk == address)
            return &records[i];
    }
    return nullptr;
}

CountedImport* NewThunk(void* real)
{
    if (!thunkCode) {
        // Read, write and execute together, so the bytes can be written here and run later.
        thunkCode = static_cast<BYTE*>(VirtualAlloc(nullptr, kThunks * kThunkSize,
                                                    MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        if (!thunkCode)
            return nullptr;
    }
    if (thunksUsed == kThunks)
        return nullptr;
    CountedImport* record = &records[thunksUsed];
    BYTE* code = thunkCode + thunksUsed * kThunkSize;
    ++thunksUsed;
    record->calls = 0;
    record->target = real;
    record->real = real;
    record->thunk = code;
    // The absolute addresses of the record's fields become the instructions' operands; this holds
    // because records is static and never moves.
    const DWORD calls = reinterpret_cast<DWORD>(&record->calls);
    const DWORD target = reinterpret_cast<DWORD>(&record->target);
    const BYTE bytes[kThunkSize] = {0xF0, 0xFF, 0x05, 0, 0, 0, 0, 0xFF, 0x25, 0, 0, 0, 0,
                                    0xCC, 0xCC, 0xCC};
    memcpy(code, bytes, kThunkSize);
    // The zero bytes at offsets 3 and 9 are the two 4-byte operands of the layout described above.
    memcpy(code + 3, &calls, 4);
    memcpy(code + 9, &target, 4);
    // Flushed so the processor runs the freshly written bytes.
    FlushInstructionCache(GetCurrentProcess(), code, kThunkSize);
    return record;
}

bool WriteSlot(void** slot, void* value)
{
    DWORD protection;
    // The import table may be read-only; the old protection is put back right after the write.
    if (!VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &protection))
        return false;
    *slot = value;
    VirtualProtect(slot, sizeof(void*), protection, &protection);
    return true;
}

}  // namespace

void* PatchModuleImport(HMODULE module, const char* dllName, const char* functionName,
                        void* replacement)
{
    void** slot = ImportSlot(module, dllName, functionName);
    if (!slot)
        return nullptr;
    // Read before the write so the caller can call on to it; null when the write fails.
    void* original = *slot;
    return WriteSlot(slot, replacement) ? original : nullptr;
}

CountedImport* CountModuleImport(HMODULE module, const char* dllName, const char* functionName)
{
    void** slot = ImportSlot(module, dllName, functionName);
    if (!slot)
        return nullptr;
    // A slot already holding a thunk is reset instead, since a new thunk would take that thunk as
    // `real` and count each call twice.
    if (CountedImport* earlier = RecordOfThunk(*slot)) {
        earlier->calls = 0;
        earlier->target = earlier->real;
        return earlier;
    }
    CountedImport* record = NewThunk(*slot);
    if (!record || !WriteSlot(slot, record->thunk))
        return nullptr;
    return record;
}

}  // namespace standin
