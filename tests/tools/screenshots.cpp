// Renders the editor's windows to PNG files, for the README and for a look at the layouts:
//   kivo_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "platform/NativeSystem.h"
#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "ui/Form1.h"
#include "ui/widgets/AppFont.h"
#include "ui/widgets/QtToolkit.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivo_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    // The platform has to be settled before QApplication is constructed, since it loads the
    // platform plugin then. A QT_QPA_PLATFORM already set wins; with neither variable set, drawing
    // goes offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kivo::UseBuiltInFont();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    kivo::QtToolkit toolkit;
    kivo::SaveFileSystem files;
    const auto system = kivo::MakeNativeSystemServices();
    kivo::SmallFileReader reader;
    kivo::Form1 editor(toolkit, files, reader, *system);
    editor.show();
    // A window that is not exposed in time is only reported: its picture is still taken and the
    // exit status stays 0.
    if (!QTest::qWaitForWindowExposed(&editor)) std::fprintf(stderr, "the editor window was not shown\n");

    // A small level: a player, an exit, some dirt, rocks, balls and enemies.
    const struct {
        // {12, 3, 2} picks palette slot 12, then clicks the cell at row 3, column 2.
        int slot, row, column;
    } clicks[] = {{12, 3, 2}, {11, 12, 15}, {2, 4, 4},   {2, 4, 5},   {2, 4, 6},   {2, 5, 6},   {13, 6, 9}, {13, 7, 9},
                  {0, 8, 3},  {0, 8, 4},    {14, 9, 10}, {14, 9, 11}, {14, 9, 12}, {3, 10, 14}, {6, 6, 13}, {15, 2, 8}};
    // The slot is picked again before each placement, even for repeats, because placing a player
    // or an exit moves the selection to the blank slot.
    for (const auto& click : clicks) {
        QTest::mouseClick(editor.PaletteWidget(), Qt::LeftButton, {},
                          editor.PaletteWidget()->SlotRect(click.slot).center());
        QTest::mouseClick(editor.Board(), Qt::LeftButton, {},
                          editor.Board()->CellRect({click.row, click.column}).center());
    }
    editor.grab().save(out.filePath("kivo.png"));

    for (const kivo::WindowName name : kivo::kWindowNames) {
        editor.Windows().Show(name);
        // Looked up after Show and grabbed before Unload, so the pointer is used only while the
        // window is loaded.
        QWidget* window = editor.Windows().Find(name);
        if (!QTest::qWaitForWindowExposed(window))
            std::fprintf(stderr, "%s was not shown\n", qPrintable(kivo::ObjectNameOf(name)));
        window->grab().save(out.filePath(kivo::ObjectNameOf(name) + ".png"));
        editor.Windows().Unload(name);
    }
    return 0;
}
