#pragma once
// Windows: puts a function of the test's own in front of one system function for the life of the
// object, as a preloaded library does on POSIX systems. Every call this program makes to the
// system function through its import table (the code under test is linked into it) goes to the
// replacement instead, which may call the original.

#include <windows.h>

#include <vector>

namespace kivo::testing_support {

class ImportHook {
public:
    ImportHook(const wchar_t* dll, const char* function, void* replacement)
        : original_(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(dll), function))) {
        auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (original_ == nullptr || imports.VirtualAddress == 0) return;
        // The loader has put the function's address in every slot that imports it.
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             entry->Name != 0; ++entry)
            for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk); slot->u1.Function != 0;
                 ++slot)
                if (reinterpret_cast<void*>(slot->u1.Function) == original_) {
                    Put(slot, replacement);
                    slots_.push_back(slot);
                }
    }
    ~ImportHook() {
        for (IMAGE_THUNK_DATA* slot : slots_) Put(slot, original_);
    }
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    // False when this program does not import the function, so nothing goes to the replacement.
    bool Installed() const { return !slots_.empty(); }
    template <typename Function>
    Function* Original() const {
        return reinterpret_cast<Function*>(original_);
    }

private:
    static void Put(IMAGE_THUNK_DATA* slot, void* function) {
        DWORD protection = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
        slot->u1.Function = reinterpret_cast<ULONG_PTR>(function);
        VirtualProtect(slot, sizeof *slot, protection, &protection);
    }

    void* original_;
    std::vector<IMAGE_THUNK_DATA*> slots_;
};

}  // namespace kivo::testing_support
