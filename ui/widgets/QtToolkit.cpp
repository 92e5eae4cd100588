#include "ui/widgets/QtToolkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include "generated/kivo_version.h"
#include "platform/InstallLayout.h"
#include "platform/ProgramFolder.h"
#include "ui/widgets/Activation.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/LocalPath.h"
#include "ui/widgets/TaskBar.h"

namespace kivo {

namespace {
// Room for what a title bar holds beside the title, in device-independent pixels: the icon, up
// to three buttons and the margins between them.
constexpr int kTitleBarChrome = 16 + 3 * 24 + 2 * 8;

// The width at which a window's title bar shows the whole title: in the system's title font,
// drawn bold by some window managers, and at least 12 points, the size X11 window managers
// commonly draw titles in, which a program under Wine cannot ask for.
constexpr int kOpenBoxWidth = 660, kOpenBoxHeight = 420;

int WidthForWholeTitle(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (font.pointSizeF() < 12) font.setPointSizeF(12);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarChrome;
}
}  // namespace

QWidget* QtToolkit::BoxOwner() const {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && !(active->windowType() == Qt::Popup || active->windowType() == Qt::ToolTip))
        return active;
    return mainWindow_;
}

void QtToolkit::MsgBox(const std::string& prompt, const std::optional<std::string>& title, const std::string& details) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title.value_or(AppTitle())), QString(), QMessageBox::Ok,
                    BoxOwner());
    box.setObjectName("MsgBox");
    // Plain text: a typed path such as "<b>" is shown as typed, not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(prompt));
    if (!details.empty()) box.setDetailedText(QString::fromStdString(details));
    KeepOffTaskBar(&box);
    RunBox(box);
}

std::string QtToolkit::InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    QInputDialog box(BoxOwner());
    box.setObjectName("InputBox");
    box.setWindowTitle(QString::fromStdString(title));
    box.setLabelText(QString::fromStdString(prompt));
    box.setTextValue(QString::fromStdString(defaultText));
    // The box's layout sets its minimum size from what it holds: the prompt's line, at least as
    // wide as the title bar needs, sets the box's width.
    if (auto* label = box.findChild<QLabel*>()) label->setMinimumWidth(WidthForWholeTitle(box.windowTitle()));
    KeepOffTaskBar(&box);
    return RunBox(box) == QDialog::Accepted ? box.textValue().toStdString() : std::string();
}

bool QtToolkit::YesNoBox(const std::string& prompt, const std::optional<std::string>& title) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title.value_or(AppTitle())), QString(),
                    QMessageBox::Yes | QMessageBox::No, BoxOwner());
    box.setObjectName("YesNoBox");
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(prompt));
    // Enter keeps the work and Esc or the close box answers No: only a deliberate Yes loses it.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    KeepOffTaskBar(&box);
    return RunBox(box) == QMessageBox::Yes;
}

// A message box clicks its escape button on Esc and on the close box, and without one takes No
// for it: a hidden button of its own tells a dismissed box from a No.
Answer QtToolkit::Ask(const std::string& prompt, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString(), QMessageBox::Yes | QMessageBox::No,
                    BoxOwner());
    box.setObjectName("AskBox");
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(prompt));
    box.setDefaultButton(QMessageBox::Yes);
    QPushButton* dismiss = box.addButton(QMessageBox::Cancel);
    dismiss->hide();
    box.setEscapeButton(dismiss);
    KeepOffTaskBar(&box);
    RunBox(box);
    if (box.clickedButton() == box.button(QMessageBox::Yes)) return Answer::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No)) return Answer::No;
    return Answer::Dismissed;
}

ListChoice QtToolkit::ListBox(const std::string& prompt, const std::string& title, const std::vector<ListRow>& rows,
                              const ListButtons& buttons) {
    return RunListBox(BoxOwner(), prompt, title, rows, buttons);
}

namespace {
// Qt's own dialog opens small, with columns of fixed widths that cut the size, type and date
// short; the name column takes what room the others leave. The dialog is the system's own where
// there is one (Windows); its path has "/" separators.
std::optional<std::string> RunFileBox(QFileDialog& box) {
    box.resize(box.sizeHint().expandedTo(QSize(kOpenBoxWidth, kOpenBoxHeight)));
    if (auto* view = box.findChild<QTreeView*>(); view != nullptr && view->header()->count() > 1) {
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < view->header()->count(); ++column)
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    KeepOffTaskBar(&box);
    // The window it opened over is active again before the level is opened or saved, so that the
    // box that refuses it comes over that window.
    const bool chosen = RunSystemDialog(box) == QDialog::Accepted && !box.selectedFiles().isEmpty();
    if (!chosen) return std::nullopt;
    return LocalPath(box.selectedFiles().constFirst());
}

// The folder a file dialog starts in. Given a folder it cannot show (its name's bytes are not in
// the system's encoding, or it is gone), the dialog would take the name for a file in the folder
// above and save there: it starts in the user's home folder instead.
QString StartFolder(const std::string& folder) {
    const std::optional<QString> shown = ShownPath(folder);
    return shown && QFileInfo(*shown).isDir() ? *shown : QDir::homePath();
}
}  // namespace

// The levels are "lvl.x" and "Created Levels" (no extension), so every file is offered.
std::optional<std::string> QtToolkit::OpenFileBox(const std::string& startFolder) {
    QFileDialog box(BoxOwner(), QStringLiteral("Open"), StartFolder(startFolder), QStringLiteral("All files (*)"));
    box.setObjectName("OpenFileBox");
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
    return RunFileBox(box);
}

// The dialog asks itself before it names a file that exists (Qt's default, and the system
// dialog's on Windows), with the chosen type's suffix added to a name typed without one.
std::optional<std::string> QtToolkit::SaveFileBox(const std::string& title, const std::string& startFolder,
                                                  const std::string& fileName, const std::vector<FileType>& types) {
    QStringList filters, suffixes;
    for (const FileType& type : types) {
        const QString suffix = QString::fromStdString(type.suffix);
        filters << QStringLiteral("%1 (*%2)")
                       .arg(QString::fromStdString(type.name),
                            suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
        suffixes << suffix;
    }
    if (filters.isEmpty()) {
        filters << QStringLiteral("All files (*)");
        suffixes << QString();
    }
    // The offered name keeps its own extension, or its lack of one: a level named "Created Levels"
    // is offered among every file, so that saving it unchanged keeps its name.
    const QString name = ShownPath(fileName).value_or(QString());
    qsizetype chosen = 0;
    while (chosen + 1 < suffixes.size() && !suffixes[chosen].isEmpty() &&
           !name.endsWith(QStringLiteral(".") + suffixes[chosen], Qt::CaseInsensitive))
        ++chosen;
    QFileDialog box(BoxOwner(), QString::fromStdString(title), StartFolder(startFolder));
    box.setObjectName("SaveFileBox");
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setNameFilters(filters);
    box.selectNameFilter(filters[chosen]);
    box.setDefaultSuffix(suffixes[chosen]);
    QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box, filters, suffixes](const QString& filter) {
        box.setDefaultSuffix(suffixes.value(filters.indexOf(filter)));
    });
    box.selectFile(name);
    return RunFileBox(box);
}

Result<std::string> QtToolkit::ProgramFolder() const {
    if (std::optional<Result<std::string>> found = RunningProgramFolder()) return std::move(*found);
    // Where the system is not asked directly: Qt's idea of it, in the file system's encoding.
    const QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty()) return Failure{{}, "the system does not say where the program is"};
    return QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString();
}

Result<std::string> QtToolkit::LevelFolder() {
    const Result<std::string> program = ProgramFolder();
    if (!program) return Failure{{}, kNoProgramFolder + program.Error().reason};
    return LevelFolderOf(*program);
}

std::string QtToolkit::AppTitle() const { return KIVO_TITLE; }

AppVersion QtToolkit::Version() const { return {KIVO_VERSION_MAJOR, KIVO_VERSION_MINOR, KIVO_VERSION_PATCH}; }

void QtToolkit::End() { QCoreApplication::quit(); }

}  // namespace kivo
