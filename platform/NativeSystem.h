#pragma once
// The registry, file test and program start of the system the editor runs on.

#include <cstdint>
#include <memory>

#include "app/SysInfo.h"

namespace kivo {

std::unique_ptr<SystemServices> MakeNativeSystemServices();

// The handle the registry calls get for a root: on Windows the system's own predefined key, which
// on 64-bit Windows is the sign-extended 0xFFFFFFFF80000002, not the zero-extended number.
std::uintptr_t NativeRegistryRoot(RegistryRoot root);

}  // namespace kivo
