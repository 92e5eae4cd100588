#pragma once
// Building blocks of the fixed-layout windows: a client area of a given size in twips, labels and
// push buttons placed in pixels.

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <functional>

namespace kivo {

// A fixed-size client area filling the window, below its menu bar if it has one.
QWidget* MakeClient(QWidget* window, int widthTwips, int heightTwips, QMenuBar* menuBar = nullptr);

// A label wrapping its text at its width.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place);

// A label with a single-line border in the system's window and window-text colours.
QLabel* MakeBoxedLabel(QWidget* parent, const char* name, const QString& text, QRect place);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place,
                        std::function<void()> onClick);

}  // namespace kivo
