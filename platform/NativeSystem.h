#pragma once
// The registry, file test and program start of the system the editor runs on.

#include <memory>

#include "SysInfo.h"

namespace kivo {

std::unique_ptr<SystemServices> MakeNativeSystemServices();

}  // namespace kivo
