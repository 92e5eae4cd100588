#include "ui/HelpPages.h"

#include <QLabel>
#include <QShortcut>

#include "platform/InstallLayout.h"
#include "platform/NativePathStyle.h"
#include "ui/widgets/AccessibleWindow.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/Geometry.h"
#include "ui/widgets/LineWidget.h"
#include "ui/widgets/MenuBarPitch.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/TaskBar.h"
#include "ui/widgets/TileBoard.h"
#include "ui/widgets/TileFrames.h"
#include "ui/widgets/TilePalette.h"
#include "ui/widgets/WindowSet.h"

namespace kivo {

namespace {

std::function<void()> Close(WindowSet& windows, WindowName page) {
    return [&windows, page] { windows.Unload(page); };
}

// A fixed tool window owned by the editor, so that a click on the editor leaves it above the
// editor; not in the task bar, centred on the screen when it opens; on Windows with a dialog
// frame, which has no sizing border. It outlives the editor's closing: an owned window is neither
// hidden nor destroyed with its owner here. Screen readers read it as a window. Esc closes it as
// its "Close" button does.
QWidget* NewPage(WindowSet& windows, WindowName name, QWidget* editor) {
    InstallAccessibleWindows();
    auto* page = new QWidget(editor, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    page->setWindowTitle(QStringLiteral("How To Use"));
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), page), &QShortcut::activated, page,
                     Close(windows, name));
    KeepOffTaskBar(page);
    return page;
}

// The target is loaded and shown before the current page goes, so one page stays on screen.
std::function<void()> MoveTo(WindowSet& windows, WindowName target, WindowName current) {
    return [&windows, target, current] {
        windows.Show(target);
        windows.Unload(current);
    };
}

// The folder as a user types it: the home folder as "~".
QString Tilde(const std::string& folder) {
    const QString path = QString::fromStdString(folder), home = qEnvironmentVariable("HOME");
    if (home.size() > 1 && path.startsWith(home + QLatin1Char('/'))) return QLatin1Char('~') + path.mid(home.size());
    return path;
}

// Where Save to Disk writes, in the box below the Save text: the folder on a line of its own,
// shortened in the middle when it is wider than the box. Where the first line with "into" is
// wider than the box (the same font measures wider on Windows), "into" leads the folder's line.
void ShowDiskFolder(QWidget* client, const std::string& programFolder) {
    const QString lead = QStringLiteral("Save to Disk writes \"Created Levels\"");
    QLabel* label = MakeBoxedLabel(client, "Label6", lead + QStringLiteral(" beside the program."),
                                   TwipsRect(2640, 2160, 2535, 495));
    if (!IsInstalled(programFolder)) return;
    const Result<std::string> folder = UserDataFolder();
    const QString shown = folder                                   ? Tilde(*folder)
                          : kNativePathStyle == PathStyle::Windows ? QStringLiteral("Documents\\KIVO")
                                                                   : QStringLiteral("$XDG_DATA_HOME/kivo");
    const int room = label->contentsRect().width() - 2 * std::max(label->indent(), 0);
    const QFontMetrics metrics = label->fontMetrics();
    if (metrics.horizontalAdvance(lead + QStringLiteral(" into")) <= room) {
        label->setText(lead + QStringLiteral(" into\n") + metrics.elidedText(shown, Qt::ElideMiddle, room));
        return;
    }
    // "into" and the folder stay together on one line (a space that does not break), with a few
    // pixels to spare: the label lays the line out with advances that may add up wider than the
    // font's measures of its two parts.
    const QString into = QStringLiteral("into") + QChar(0x00A0);
    label->setText(lead + QLatin1Char('\n') + into +
                   metrics.elidedText(shown, Qt::ElideMiddle, room - metrics.horizontalAdvance(into) - 4));
}

// The palette in its start state as a picture in its place, not a palette to try: it takes no focus
// and no click, and a screen reader meets it once, as a picture, not as sixteen buttons that look
// like the editor's own.
void ShowPalettePicture(TilePalette* palette) {
    ShowBuiltInPictures(palette);
    auto* picture = new QLabel(palette->parentWidget());
    picture->setObjectName("PalettePicture");
    picture->setGeometry(palette->geometry());
    picture->setPixmap(palette->grab());
    picture->setAccessibleName(QStringLiteral("Picture of the palette"));
    picture->setAccessibleDescription(
        QStringLiteral("The sixteen tiles, two columns of eight, as the palette in the editor's window shows them."));
    delete palette;
}

}  // namespace

QWidget* MakeForm2(WindowSet& windows, QWidget* editor) {
    QWidget* page = NewPage(windows, WindowName::Form2, editor);
    QWidget* client = MakeClient(page, 6495, 4335);
    ShowPalettePicture(BuildPalette(client, {120, 120}));
    MakeBoxedLabel(
        client, "Label1",
        QStringLiteral("This is what tiles you can use.  Using it is sorta like Paint in windows.  You click on a "
                       "tool you want to use and you can draw stuff on a specified area.  Basicly you click a tile "
                       "you want to use and then you click on the board to place that tile."),
        TwipsRect(1440, 960, 4935, 855));
    new LineWidget(client, "Line1", {1320, 600}, {1800, 600});
    new LineWidget(client, "Line2", {1440, 480}, {1320, 600});
    new LineWidget(client, "Line3", {1440, 720}, {1320, 600});
    new LineWidget(client, "Line4", {1800, 960}, {1800, 600});
    MakeButton(client, "Command1", QStringLiteral("Close"), TwipsRect(4680, 3720, 855, 495),
               Close(windows, WindowName::Form2))
        ->setFocus();
    MakeButton(client, "Command2", QStringLiteral("Next"), TwipsRect(5640, 3720, 735, 495),
               MoveTo(windows, WindowName::Form3, WindowName::Form2));
    CentreOnScreen(page);
    return page;
}

QWidget* MakeForm3(WindowSet& windows, QWidget* editor) {
    QWidget* page = NewPage(windows, WindowName::Form3, editor);
    QWidget* client = MakeClient(page, 6975, 6135);
    // Plain white, not a view of the level: its cells take clicks to no effect. Tab enters it at
    // the first cell; the page opens with the focus on its first button.
    BuildBoard(client, BuiltInPicture("blank"), "blank")->SetCurrent({1, 0});
    // Grown right and down into the free room beside the buttons and below it, to tell how a
    // drag is cancelled and undone.
    MakeBoxedLabel(
        client, "Label1",
        QStringLiteral("This is the area where you place the tiles you want on the board.  A right-click "
                       "or Esc cancels a rectangle or line.  Ctrl+Z undo, Ctrl+Y redo.  Tips list the keys."),
        TwipsRect(360, 5400, 3705, 720));
    // What the board does beyond a click, in the free room right of the arrow.
    MakeBoxedLabel(client, "Label2",
                   QStringLiteral("Drag to paint, Shift+drag for a rectangle, Ctrl+drag for a line, Ctrl+click to "
                                  "fill an area.  Right-click a cell to pick its tile, or to lift the player or exit."),
                   TwipsRect(1560, 4845, 5295, 540));
    new LineWidget(client, "Line1", {1320, 4920}, {1200, 5040});
    new LineWidget(client, "Line2", {1440, 5040}, {1320, 4920});
    new LineWidget(client, "Line3", {1320, 5400}, {1320, 4920});
    MakeButton(client, "Command1", QStringLiteral("Back"), TwipsRect(4080, 5520, 855, 495),
               MoveTo(windows, WindowName::Form2, WindowName::Form3))
        ->setFocus();
    MakeButton(client, "Command2", QStringLiteral("Close"), TwipsRect(5040, 5520, 855, 495),
               Close(windows, WindowName::Form3));
    MakeButton(client, "Command3", QStringLiteral("Next"), TwipsRect(6000, 5520, 855, 495),
               MoveTo(windows, WindowName::Form4, WindowName::Form3));
    CentreOnScreen(page);
    return page;
}

QWidget* MakeForm4(WindowSet& windows, QWidget* editor, const std::string& programFolder) {
    QWidget* page = NewPage(windows, WindowName::Form4, editor);
    // The editor's menu titles again, none of them opening a menu.
    auto* bar = new QMenuBar(page);
    bar->setObjectName("menuBar");
    const std::pair<const char*, bool> titles[] = {
        {"&New", false}, {"&Open", false}, {"&Save", false}, {"&Exit", true}, {"&Help", true}};
    for (int i = 0; i < 5; ++i) {
        QAction* title = bar->addAction(QString::fromLatin1(titles[i].first));
        title->setObjectName(QStringLiteral("HelpInfo%1").arg(i + 1));
        title->setEnabled(titles[i].second);
    }
    LayTitlesOnPitch(bar, 360, 480);  // as the editor's bar, each title over its arrow
    QWidget* client = MakeClient(page, 5295, 3495, bar);

    MakeBoxedLabel(client, "Label1", QStringLiteral("Create a New Level."), TwipsRect(120, 2880, 1575, 495));
    MakeBoxedLabel(client, "Label2", QStringLiteral("Open a Level for Editing."), TwipsRect(720, 2160, 1815, 495));
    MakeBoxedLabel(client, "Label3",
                   QStringLiteral("Save the Current Level being Editing.  To PSP, to Disk or to a File of its own."),
                   TwipsRect(1200, 1440, 2775, 495));
    MakeBoxedLabel(client, "Label4", QStringLiteral("Quit the Program."), TwipsRect(1680, 840, 1335, 255));
    MakeBoxedLabel(client, "Label5", QStringLiteral("Doesn't need an explanation."), TwipsRect(3000, 480, 2175, 255));
    ShowDiskFolder(client, programFolder);

    // One arrow under each menu title, its tip at the top of the page.
    const struct {
        const char* name;
        QPoint from, to;
    } lines[] = {
        {"Line1", {360, 120}, {360, 2880}},    {"Line2", {480, 240}, {360, 120}},
        {"Line3", {240, 240}, {360, 120}},     {"Line12", {840, 120}, {840, 2160}},
        {"Line4", {840, 120}, {720, 240}},     {"Line5", {960, 240}, {840, 120}},
        {"Line13", {1320, 120}, {1320, 1440}}, {"Line6", {1320, 120}, {1200, 240}},
        {"Line7", {1440, 240}, {1320, 120}},   {"Line14", {1800, 120}, {1800, 840}},
        {"Line8", {1800, 120}, {1680, 240}},   {"Line9", {1920, 240}, {1800, 120}},
        {"Line15", {2280, 120}, {2280, 600}},  {"Line16", {3000, 600}, {2280, 600}},
        {"Line10", {2280, 120}, {2160, 240}},  {"Line11", {2400, 240}, {2280, 120}},
    };
    for (const auto& line : lines) new LineWidget(client, line.name, line.from, line.to);

    MakeButton(client, "Command2", QStringLiteral("Back"), TwipsRect(3360, 2880, 855, 495),
               MoveTo(windows, WindowName::Form3, WindowName::Form4))
        ->setFocus();
    MakeButton(client, "Command1", QStringLiteral("Close"), TwipsRect(4320, 2880, 855, 495),
               Close(windows, WindowName::Form4));
    CentreOnScreen(page);
    return page;
}

}  // namespace kivo
