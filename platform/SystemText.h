#pragma once
// The system's text in the program's form. Every string of the program is UTF-8; Windows' own
// calls take and give UTF-16, converted here and nowhere else. And the system's words for an error.

#include <string>

#ifdef _WIN32
#include <optional>
#include <string_view>
#endif

namespace kivo {

#ifdef _WIN32
using SystemCode = unsigned long;  // a Windows error code, as GetLastError gives it
#else
using SystemCode = int;  // an errno
#endif

// The system's own words for the code, without a line end: the message Windows keeps for it
// (FormatMessageW), strerror elsewhere. Pinned by the failed-save tests (save_file_system_test and,
// on Windows, save_file_system_windows_test).
std::string SystemMessage(SystemCode code);

#ifdef _WIN32
// UTF-8 as UTF-16; a byte that is not valid UTF-8 becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view wide);
// UTF-16 as UTF-8, or nothing for text that is not valid UTF-16 (a lone surrogate), which has
// no UTF-8 form that leads back to it.
std::optional<std::string> NarrowExactly(std::wstring_view wide);
#endif

}  // namespace kivo
