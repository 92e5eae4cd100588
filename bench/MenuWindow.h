#pragma once
// The floor of start-up: an empty main window of the editor's size with the same menu bar (the five
// titles, the Save and Help menus with their items), in plain Qt: what any window with text and a
// menu costs, font set-up included.

#include <QMainWindow>
#include <QMenuBar>
#include <memory>

inline constexpr QSize kEditorClient(545, 329);

inline std::unique_ptr<QMainWindow> MenuWindow() {
    auto window = std::make_unique<QMainWindow>();
    auto* client = new QWidget;
    client->setFixedSize(kEditorClient);
    window->setCentralWidget(client);
    QMenuBar* bar = window->menuBar();
    bar->addAction(QStringLiteral("&New"))->setEnabled(false);
    bar->addAction(QStringLiteral("&Open"))->setEnabled(false);
    QMenu* save = bar->addMenu(QStringLiteral("&Save"));
    save->addAction(QStringLiteral("Save to &PSP"));
    save->addAction(QStringLiteral("Save to &Disk"));
    bar->addAction(QStringLiteral("&Exit"));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About"));
    help->addAction(QStringLiteral("How To &Use"));
    return window;
}
