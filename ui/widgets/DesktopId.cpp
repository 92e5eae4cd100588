/*
 * Puts the desktop id into the toolkit's argument list and, while a guard object lives, into the
 * application's name, which its destructor puts back.
 */
#include "ui/widgets/DesktopId.h"

#include <QGuiApplication>

#include "generated/kivo_version.h"

namespace kivo {

char** DesktopIdArguments(char* program, int& count) {
    static char name[] = "-name";
    static char id[] = KIVO_DESKTOP_ID;
    static char* arguments[] = {nullptr, name, id, nullptr};
    arguments[0] = program;
    // The null that ends the array is not counted, as with main's argc.
    count = 3;
    return arguments;
}

FirstWindowByDesktopId::FirstWindowByDesktopId() : name_(QGuiApplication::applicationName()) {
    QGuiApplication::setDesktopFileName(QStringLiteral(KIVO_DESKTOP_ID));
    QGuiApplication::setApplicationName(QStringLiteral(KIVO_DESKTOP_ID));
}

FirstWindowByDesktopId::~FirstWindowByDesktopId() { QGuiApplication::setApplicationName(name_); }

}  // namespace kivo
