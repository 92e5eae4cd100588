#pragma once
// Paths between Qt's strings and the program's: every path of the program is, on Windows, UTF-8
// and, elsewhere, the bytes of the local name, whatever their encoding. Qt's strings hold only
// names the system's encoding can decode.

#include <QString>
#include <optional>
#include <string>

class QUrl;

namespace kivo {

// A path Qt gives (a dialog's choice), in the program's form.
std::string LocalPath(const QString& path);

// The path for Qt to show and use, or nothing where Qt cannot hold its name (bytes that are not
// in the system's encoding): decoded, it would name another file.
std::optional<QString> ShownPath(const std::string& path);

// The file a dropped URL names, by every byte of its name; a URL that is no local file as written.
std::string DroppedPath(const QUrl& url);

}  // namespace kivo
