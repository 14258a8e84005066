/*
 * Walks a loaded module's import descriptors in memory to find one named function of one DLL, then
 * swaps the pointer in its import address table slot.
 */
#include "import_patch.h"

#include <string.h>

namespace standin {

void* PatchModuleImport(HMODULE module, const char* dllName, const char* functionName,
                        void* replacement)
{
    if (!module)
        return nullptr;
    BYTE* base = reinterpret_cast<BYTE*>(module);
    IMAGE_DOS_HEADER* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    // There is no signature check: module must be the base of a mapped PE image.
    IMAGE_NT_HEADERS* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress)
        return nullptr;
    for (IMAGE_IMPORT_DESCRIPTOR* import =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name; ++import) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + import->Name), dllName) != 0)
            continue;
        IMAGE_THUNK_DATA* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
            base + (import->OriginalFirstThunk ? import->OriginalFirstThunk : import->FirstThunk));
        IMAGE_THUNK_DATA* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(byName->Name), functionName) != 0)
                continue;
            void* original = reinterpret_cast<void*>(addresses->u1.Function);
            DWORD protection;
            // The table may be read-only, so one pointer is made writable and its protection is
            // restored afterwards. A failure answers null, the same as not found.
            if (!VirtualProtect(&addresses->u1.Function, sizeof(void*), PAGE_READWRITE, &protection))
                return nullptr;
            addresses->u1.Function = reinterpret_cast<DWORD_PTR>(replacement);
            VirtualProtect(&addresses->u1.Function, sizeof(void*), protection, &protection);
            // The first match wins; descriptors past a DLL that lacks the function are still
            // searched.
            return original;
        }
    }
    return nullptr;
}

}  // namespace standin
