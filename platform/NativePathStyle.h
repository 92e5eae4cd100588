#pragma once
// The separator of the system the editor runs on.

#include "model/PathStyle.h"

namespace kivo {

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

}  // namespace kivo
