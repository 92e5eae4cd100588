#pragma once
// What the tests expect a failure to say: the system's own words for an error, found apart from
// the code under test.

#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kivo::testing_support {

// The system's own words for an error: strerror of the errno on POSIX systems, the message of the
// Windows error code on Windows, without its line end.
inline std::string SystemWords([[maybe_unused]] int posixErrno, [[maybe_unused]] unsigned long windowsError) {
#ifdef _WIN32
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        windowsError, 0, text, 512, nullptr);
    std::string words(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr,
                                                                   0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), words.data(), static_cast<int>(words.size()),
                        nullptr, nullptr);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) words.pop_back();
    return words;
#else
    return std::strerror(posixErrno);
#endif
}

}  // namespace kivo::testing_support
