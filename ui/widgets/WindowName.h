#pragma once
// The program's windows besides the editor, named once: a misspelt name does not compile.

#include <QString>

namespace kivo {

enum class WindowName { Form2, Form3, Form4, frmAbout };

inline constexpr WindowName kWindowNames[] = {WindowName::Form2, WindowName::Form3, WindowName::Form4,
                                              WindowName::frmAbout};

// The window's object name, by which tests and tools find it.
inline QString ObjectNameOf(WindowName name) {
    switch (name) {
        case WindowName::Form2: return QStringLiteral("Form2");
        case WindowName::Form3: return QStringLiteral("Form3");
        case WindowName::Form4: return QStringLiteral("Form4");
        case WindowName::frmAbout: return QStringLiteral("frmAbout");
    }
    return {};
}

}  // namespace kivo
