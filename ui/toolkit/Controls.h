#pragma once
// Building blocks of the fixed-layout windows: a client area of a given size in twips, boxed
// labels and push buttons placed in twips.

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "Geometry.h"

namespace kivo {

// A fixed-size client area filling the window, below its menu bar if it has one.
inline QWidget* MakeClient(QWidget* window, int widthTwips, int heightTwips, QMenuBar* menuBar = nullptr) {
    auto* client = new QWidget(window);
    client->setObjectName("client");
    client->setFixedSize(Px(widthTwips), Px(heightTwips));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (menuBar) layout->setMenuBar(menuBar);
    layout->addWidget(client);
    return client;
}

// A label wrapping its text at its width.
inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

// Where the system's font needs more lines than the layout's height holds, the label grows
// downwards rather than cutting the text off; where growing would run past the bottom of the
// window, its font gets smaller instead, down to 6 points.
inline void GrowToFit(QLabel* label) {
    constexpr double kSmallestPoints = 6, kStep = 0.5;
    const int room = label->parentWidget() ? label->parentWidget()->height() - label->y() : label->height();
    QFont font = label->font();
    while (label->heightForWidth(label->width()) > std::max(label->height(), room) &&
           font.pointSizeF() - kStep >= kSmallestPoints) {
        font.setPointSizeF(font.pointSizeF() - kStep);
        label->setFont(font);
    }
    label->resize(label->width(), std::max(label->height(), label->heightForWidth(label->width())));
}

// A label with a single-line border in the system's window and window-text colours.
inline QLabel* MakeBoxedLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    QLabel* label = MakeLabel(parent, name, text, place);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setBackgroundRole(QPalette::Base);
    label->setForegroundRole(QPalette::Text);
    label->setAutoFillBackground(true);
    GrowToFit(label);
    return label;
}

inline QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place,
                               std::function<void()> onClick) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(onClick));
    return button;
}

}  // namespace kivo
