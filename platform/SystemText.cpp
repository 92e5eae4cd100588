/*
 * Converts text between UTF-8 and UTF-16 through the Windows calls and puts system error codes
 * into words. Narrow and NarrowExactly share one helper and differ in the flag they pass, which
 * decides whether a lone surrogate is replaced or refused. Messages from Windows run through
 * Narrow too; elsewhere strerror supplies them.
 */
#include "platform/SystemText.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kivo {

#ifdef _WIN32

namespace {
std::optional<std::string> Converted(UINT codePage, DWORD flags, std::wstring_view wide) {
    // Windows answers a zero length with 0, its sign of failure, so empty text is settled before
    // the call.
    if (wide.empty()) return std::string();
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), length, text.data(), size, nullptr, nullptr);
    return text;
}
}  // namespace

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view wide) { return Converted(CP_UTF8, 0, wide).value_or(std::string()); }

std::optional<std::string> NarrowExactly(std::wstring_view wide) {
    return Converted(CP_UTF8, WC_ERR_INVALID_CHARS, wide);
}

std::string SystemMessage(SystemCode code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? Narrow(std::wstring_view(text, length)) : std::string();
    // The system allocated this buffer, so it is freed here, after Narrow has copied it; on
    // failure the pointer is still null, which LocalFree accepts.
    LocalFree(text);
    while (!message.empty() && std::strchr("\r\n ", message.back()) != nullptr) message.pop_back();
    // A code 99999 without a message gives "System error 99999".
    return message.empty() ? "System error " + std::to_string(code) : message;
}

#else

std::string SystemMessage(SystemCode code) { return std::strerror(code); }

#endif

}  // namespace kivo
