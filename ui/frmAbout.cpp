#include "ui/frmAbout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "app/SysInfo.h"
#include "app/Toolkit.h"
#include "ui/icon/IconSizes.h"
#include "ui/widgets/AccessibleWindow.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/Geometry.h"
#include "ui/widgets/LineWidget.h"
#include "ui/widgets/TaskBar.h"
#include "ui/widgets/WindowSet.h"

namespace kivo {

// The pictures were drawn by the build machine (make_icon_sizes); here they are only wrapped.
QIcon ProgramIcon(int largest) {
    // With `largest` 32 the 16 and 32 pixel pictures go in and the 256 one is left out; below 16
    // the icon stays empty. Each QImage only borrows its array, so the row length of side * 4
    // bytes must match how the pixels are stored.
    QIcon icon;
    for (const IconSize& size : kIconSizes)
        if (size.side <= largest)
            icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(size.pixels), size.side, size.side,
                                                     size.side * 4, QImage::Format_RGB32)));
    return icon;
}

// The button handlers keep references to `windows`, `system` and `toolkit`, so all three must
// outlive the box. CustomizeWindowHint drops the default decorations, leaving the title and close
// button asked for here.
frmAbout::frmAbout(WindowSet& windows, Toolkit& toolkit, SystemServices& system, QWidget* editor)
    : QWidget(editor, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      windows_(windows) {
    InstallAccessibleWindows();  // read as a dialog, named by its title
    setWindowTitle(QStringLiteral("About KIVO"));
    QWidget* client = MakeClient(this, 5730, 3555);

    auto* icon = new QLabel(client);
    icon->setObjectName("picIcon");
    icon->setPixmap(QPixmap::fromImage(AboutIcon()));
    icon->setGeometry(TwipsRect(240, 240, 540, 540));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Labels given this palette stay black whatever the theme's text colour; the version label
    // keeps the inherited one.
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    MakeLabel(client, "lblTitle", QStringLiteral("Application Title"), TwipsRect(1050, 240, 3885, 480))
        ->setPalette(black);
    MakeLabel(client, "lblVersion", QStringLiteral("Version"), TwipsRect(1050, 780, 3885, 225));
    MakeLabel(
        client, "lblDescription",
        QStringLiteral("Alpha level creater for \"Pellmar for the psp\".  KIVO stands for Pellmar Level Creater."),
        TwipsRect(1050, 1125, 3885, 1170))
        ->setPalette(black);
    // An etched rule: a grey stroke with a white one just below it.
    (new LineWidget(client, "Line1", {90, 2445}, {5654, 2445}, QColor(128, 128, 128), 1))->setProperty("index", 1);
    (new LineWidget(client, "Line1", {105, 2460}, {5654, 2460}, Qt::white, 2))->setProperty("index", 0);
    MakeLabel(client, "lblDisclaimer", QStringLiteral("Warning: ..."), TwipsRect(255, 2625, 3870, 825))
        ->setPalette(black);

    QPushButton* ok = MakeButton(client, "cmdOK", QStringLiteral("OK"), TwipsRect(4245, 2625, 1260, 345),
                                 [&windows] { windows.Unload(WindowName::frmAbout); });
    QPushButton* sysInfo =
        MakeButton(client, "cmdSysInfo", QStringLiteral("&System Info..."), TwipsRect(4260, 3075, 1245, 345),
                   [&system, &toolkit] { StartSysInfo(system, toolkit); });
    // Enter presses the focused button, OK by default; Esc closes the box (keyPressEvent).
    ok->setAutoDefault(true);
    ok->setDefault(true);
    sysInfo->setAutoDefault(true);
    ok->setFocus();

    // Needs the labels to exist already, since it uses what findChild returns without a check.
    Load(toolkit);
    KeepOffTaskBar(this);
    // Must come before size() is read below: the layout then settles the window at its client's
    // 382 by 237 pixels (5730 / 15 by 3555 / 15).
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the place is counted from (0, 0); otherwise the box lands 156 pixels right
    // of and 129 below the primary screen's corner.
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    setGeometry(QRect(origin + TwipsPoint(2340, 1935), size()));
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Esc with a modifier held, such as Shift+Esc, does not close the box and takes the default
    // handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        windows_.Unload(WindowName::frmAbout);
    else
        QWidget::keyPressEvent(event);
}

void frmAbout::Load(Toolkit& toolkit) {
    const QString title = QString::fromStdString(toolkit.AppTitle());
    const AppVersion version = toolkit.Version();
    setWindowTitle(QStringLiteral("About ") + title);
    findChild<QLabel*>("lblVersion")
        ->setText(QStringLiteral("Version %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision));
    findChild<QLabel*>("lblTitle")->setText(title);
}

}  // namespace kivo
