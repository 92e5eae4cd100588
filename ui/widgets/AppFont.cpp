#include "ui/widgets/AppFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResource>
#include <cstring>
#include <stdexcept>

namespace kivo {

QFont UseBuiltInFont() {
    // Liberation Sans Narrow: at 8.25 points every label and caption of the windows fits the box
    // it was drawn in, on every platform alike.
    // Stored unpacked in the program (ui/widgets/CMakeLists.txt): the font engine reads it where it
    // lies, with no copy of it made.
    const QResource resource(QStringLiteral(":/fonts/LiberationSansNarrow-Regular.ttf"));
    const int id = resource.compressionAlgorithm() == QResource::NoCompression
                       ? QFontDatabase::addApplicationFontFromData(
                             QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()))
                       : QFontDatabase::addApplicationFont(resource.fileName());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) throw std::runtime_error("the built-in font is missing from the program");
    QFont font(families.front());
    font.setPointSizeF(kAppFontPoints);
    QApplication::setFont(font);  // also replaces the platform's own fonts for menus and boxes
    return font;
}

QByteArray WithBuiltInFontEngine(const QByteArray& platform) {
    const qsizetype colon = platform.indexOf(':');
    const QByteArray name = colon < 0 ? platform : platform.left(colon);
    if (name != "windows" || platform.contains("fontengine=")) return platform;
    return platform + (colon < 0 ? ":" : ",") + "fontengine=freetype";
}

void ChooseBuiltInFontEngine(int argc, char** argv, const char* nativePlatform) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            // Kept for the whole run: the application reads its arguments when it is made.
            static QByteArray chosen;
            chosen = WithBuiltInFontEngine(argv[i + 1]);
            argv[i + 1] = chosen.data();
            return;
        }
    const QByteArray platform =
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QByteArray(nativePlatform) : qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", WithBuiltInFontEngine(platform));
}

}  // namespace kivo
