#include "frmAbout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "Controls.h"
#include "Geometry.h"
#include "LineWidget.h"
#include "SysInfo.h"
#include "TaskBar.h"
#include "Toolkit.h"
#include "WindowSet.h"

namespace kivo {

QImage AboutIcon() {
    // A small board: a wall border, a ball, the player and the exit, on white.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128));
    painter.drawRect(0, 0, 32, 4);
    painter.drawRect(0, 28, 32, 4);
    painter.drawRect(0, 0, 4, 32);
    painter.drawRect(28, 0, 4, 32);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(6, 6, 8, 8);
    painter.setBrush(QColor(255, 255, 0));
    painter.drawEllipse(17, 15, 9, 9);
    painter.setBrush(QColor(0, 0, 255));
    painter.drawRect(7, 19, 7, 7);
    painter.end();
    // The sixteen colours of the classic icon palette.
    const QList<QRgb> colours = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                 0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
    return image.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

QImage AboutIconAt(int size) {
    const QImage icon = AboutIcon();
    return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_Indexed8, icon.colorTable());
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 256}) icon.addPixmap(QPixmap::fromImage(AboutIconAt(size)));
    return icon;
}

frmAbout::frmAbout(WindowSet& windows, Toolkit& toolkit, SystemServices& system, QWidget* editor)
    : QWidget(editor, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      windows_(windows) {
    setWindowTitle(QStringLiteral("About KIVO"));
    QWidget* client = MakeClient(this, 5730, 3555);

    auto* icon = new QLabel(client);
    icon->setObjectName("picIcon");
    icon->setPixmap(QPixmap::fromImage(AboutIcon()));
    icon->setGeometry(TwipsRect(240, 240, 540, 540));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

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

    Load(toolkit);
    KeepOffTaskBar(this);
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    setGeometry(QRect(origin + TwipsPoint(2340, 1935), size()));
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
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
