#include "AppFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <stdexcept>

namespace kivo {

QFont UseBuiltInFont() {
    // Liberation Sans Narrow: at 8.25 points every label and caption of the windows fits the box
    // it was drawn in, on every platform alike.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSansNarrow-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) throw std::runtime_error("the built-in font is missing from the program");
    QFont font(families.front());
    font.setPointSizeF(kAppFontPoints);
    QApplication::setFont(font);  // also replaces the platform's own fonts for menus and boxes
    return font;
}

}  // namespace kivo
