/*
 * Makes the fixed-layout windows' parts, each owned through Qt by the window or parent passed in,
 * so callers delete none of them. The label and button makers take their place in pixels, while
 * the client area alone converts its size from twips.
 */
#include "ui/widgets/Controls.h"

#include <QVBoxLayout>

#include "ui/widgets/Geometry.h"

namespace kivo {

QWidget* MakeClient(QWidget* window, int widthTwips, int heightTwips, QMenuBar* menuBar) {
    auto* client = new QWidget(window);
    client->setObjectName("client");
    client->setFixedSize(Px(widthTwips), Px(heightTwips));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes its size from the layout, so the user cannot resize it and a menu bar adds
    // its height to the client's instead of cutting into it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (menuBar) layout->setMenuBar(menuBar);
    layout->addWidget(client);
    return client;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

QLabel* MakeBoxedLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    QLabel* label = MakeLabel(parent, name, text, place);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    // One pixel between border and text; Qt's own choice for a framed label is half an "x" wide,
    // which the narrowest boxes cannot spare.
    label->setIndent(1);
    label->setBackgroundRole(QPalette::Base);
    label->setForegroundRole(QPalette::Text);
    // A child label normally leaves its parent's background showing; without this the Base colour
    // would not be painted.
    label->setAutoFillBackground(true);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place,
                        std::function<void()> onClick) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // With the parent as context, the callback is disconnected when the parent goes.
    QObject::connect(button, &QPushButton::clicked, parent, std::move(onClick));
    return button;
}

}  // namespace kivo
