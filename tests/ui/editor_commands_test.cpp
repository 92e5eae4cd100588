// New, Open, undo and redo, and the question before changes are dropped, in the real editor window
// with scripted answers.
#include <qpa/qwindowsysteminterface.h>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <span>

#include "leveltext/LevelText.h"
#include "platform/NativePathStyle.h"
#include "tests/support/AnswerModal.h"
#include "tests/support/DiscardQuestion.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/SampleLevels.h"
#include "tests/support/TextOf.h"
#include "ui/widgets/QtToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

class LevelWindow : public EditorFixture {
protected:
    std::string WriteLevel(const std::string& name, const LevelGrid& grid) {
        const auto path = folder.Path() / name;
        WriteBytes(path, TextOf(grid));
        return path.string();
    }
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        editor->activateWindow();
        QTest::keyClick(editor.get(), key, modifiers);
    }
    // The title as the window system shows it, with the mark for changes not saved.
    QString ShownTitle() const { return editor->windowHandle()->title(); }
    // Every cell shows its tile's file picture, and every slot the palette's state. Where a step
    // is undone, a blank cell that no command has repainted since start-up keeps the built-in blank.
    void ExpectShowsTheLevel(bool builtInBlankToo = false) {
        for (int row = 1; row <= 12; ++row)
            for (int column = 0; column <= 17; ++column) {
                const TileCode code = editor->Grid().At(row, column);
                const QImage shown = CellShows(row, column);
                if (builtInBlankToo && code == kBlank && shown == BuiltIn("blank")) continue;
                ASSERT_EQ(shown, FilePicture(code)) << row << "," << column;
            }
        for (int slot = 0; slot < kSlotCount; ++slot) {
            EXPECT_EQ(SlotEnabled(slot), editor->Palette().Enabled(slot)) << slot;
            EXPECT_EQ(SlotSelected(slot), editor->Palette().Selected(slot)) << slot;
        }
    }
};

// ---- The question on each of the four commands ------------------------------------------------

// Close is the window's close(); CloseBox the window system's close (the close box, Alt+F4), which
// asks only once the system's close has returned.
enum class Command { New, Open, Exit, Close, CloseBox };
enum class Before { Unchanged, ChangedYes, ChangedNo };

struct QuestionCase {
    const char* name;
    Command command;
    Before before;
};

void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

class DiscardQuestion : public LevelWindow, public testing::WithParamInterface<QuestionCase> {};

TEST_P(DiscardQuestion, AskedOnlyWhileChangedAndNoCancels) {
    const QuestionCase& c = GetParam();
    const std::string level = WriteLevel("lvl.x", EveryTileLevel());
    Start();
    if (c.before != Before::Unchanged) {
        ChooseSlot(2);
        ClickCell(4, 4);
    }
    const LevelGrid before = editor->Grid();
    toolkit.yesNoAnswers = {c.before == Before::ChangedYes};
    toolkit.openAnswers = {level};
    bool closed = false;
    switch (c.command) {
        case Command::New: Menu("mnuNew")->trigger(); break;
        case Command::Open: Menu("mnuOpen")->trigger(); break;
        case Command::Exit: Menu("mnuExit")->trigger(); break;
        case Command::Close: closed = editor->close(); break;
        case Command::CloseBox:
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                editor->windowHandle());
            EXPECT_TRUE(toolkit.boxes.empty()) << "asked within the window system's close";
            QCoreApplication::processEvents();
            break;
    }

    const bool asked = c.before != Before::Unchanged, goesOn = c.before != Before::ChangedNo;
    ASSERT_FALSE(toolkit.boxes.empty() && asked) << "no question";
    EXPECT_EQ(!toolkit.boxes.empty() && toolkit.boxes[0] == kQuestion, asked);
    const std::size_t boxes = std::size_t{asked} + std::size_t{c.command == Command::Open && goesOn};
    EXPECT_EQ(toolkit.boxes.size(), boxes) << "the file dialog follows a Yes only";
    switch (c.command) {
        case Command::New: EXPECT_EQ(editor->Grid(), goesOn ? LevelGrid{} : before); break;
        case Command::Open: EXPECT_EQ(editor->Grid(), goesOn ? EveryTileLevel() : before); break;
        case Command::Exit:
        case Command::Close:
        case Command::CloseBox:
            EXPECT_EQ(toolkit.ends, goesOn ? 1 : 0);
            EXPECT_EQ(editor->isVisible(), !goesOn);
            EXPECT_EQ(editor->Grid(), before);
            break;
    }
    if (c.command == Command::Close) {
        EXPECT_EQ(closed, goesOn);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, DiscardQuestion,
                         testing::Values(QuestionCase{"NewUnchanged", Command::New, Before::Unchanged},
                                         QuestionCase{"NewYes", Command::New, Before::ChangedYes},
                                         QuestionCase{"NewNo", Command::New, Before::ChangedNo},
                                         QuestionCase{"OpenUnchanged", Command::Open, Before::Unchanged},
                                         QuestionCase{"OpenYes", Command::Open, Before::ChangedYes},
                                         QuestionCase{"OpenNo", Command::Open, Before::ChangedNo},
                                         QuestionCase{"ExitUnchanged", Command::Exit, Before::Unchanged},
                                         QuestionCase{"ExitYes", Command::Exit, Before::ChangedYes},
                                         QuestionCase{"ExitNo", Command::Exit, Before::ChangedNo},
                                         QuestionCase{"CloseUnchanged", Command::Close, Before::Unchanged},
                                         QuestionCase{"CloseYes", Command::Close, Before::ChangedYes},
                                         QuestionCase{"CloseNo", Command::Close, Before::ChangedNo},
                                         QuestionCase{"CloseBoxUnchanged", Command::CloseBox, Before::Unchanged},
                                         QuestionCase{"CloseBoxYes", Command::CloseBox, Before::ChangedYes},
                                         QuestionCase{"CloseBoxNo", Command::CloseBox, Before::ChangedNo}),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing changed Exit still ends every window at once, as it always has.
TEST_F(LevelWindow, ExitAfterASaveAsksNothingAndEndsEveryWindow) {
    Start();
    ClickCell(4, 4);
    Menu("mnuSave2")->trigger();
    Menu("mnuHelpUse")->trigger();
    QPointer<QWidget> page = editor->Windows().Find(WindowName::Form2);
    Menu("mnuExit")->trigger();
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(toolkit.ends, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page);
}

// ---- Open, New, the title ---------------------------------------------------------------------

TEST_F(LevelWindow, OpenRepaintsEveryCellAndLeavesThePaletteAsTheRulesWould) {
    const std::string level = WriteLevel("lvl.x", EveryTileLevel());
    Start();
    ChooseSlot(kPlayerSlot);
    toolkit.openAnswers = {level};
    Menu("mnuOpen")->trigger();
    ASSERT_EQ(editor->Grid(), EveryTileLevel());
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{{"open", "", std::nullopt, folder.Str()}}));
    ExpectShowsTheLevel();
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(SlotEnabled(slot), slot != kPlayerSlot && slot != kExitSlot && (slot < 7 || slot > 10)) << slot;
    EXPECT_TRUE(SlotSelected(kBlankSlot));

    Menu("mnuSave2")->trigger();  // the same level, byte for byte
    EXPECT_EQ(ReadBytes(folder.Path() / "Created Levels"), ReadBytes(level));
}

TEST_F(LevelWindow, NewGivesTheStartBoardAndPalette) {
    const std::string level = WriteLevel("lvl.x", EveryTileLevel());
    Start();
    toolkit.openAnswers = {level};
    Menu("mnuOpen")->trigger();
    ChooseSlot(13);
    Menu("mnuNew")->trigger();
    EXPECT_EQ(editor->Grid(), LevelGrid{});
    EXPECT_EQ(editor->Palette(), Palette{});
    ExpectShowsTheLevel();
    EXPECT_FALSE(editor->Editor().CanUndo());
}

TEST_F(LevelWindow, TitleNamesTheFileAndMarksChangesNotSaved) {
    const std::string level = WriteLevel("lvl.x", LevelGrid{});
    Start();
    const auto expect = [this](const char* shown) { EXPECT_EQ(ShownTitle(), QString::fromUtf8(shown)); };
    expect("KIVO alpha");
    ClickCell(4, 4);  // blank on blank: no change
    expect("KIVO alpha");
    ChooseSlot(2);
    ClickCell(4, 5);
    expect("KIVO alpha*");
    Menu("mnuSave2")->trigger();
    expect("Created Levels - KIVO alpha");
    ClickCell(4, 4);
    expect("Created Levels* - KIVO alpha");
    Keys(Qt::Key_Z, Qt::ControlModifier);
    expect("Created Levels - KIVO alpha");
    toolkit.openAnswers = {level};
    Menu("mnuOpen")->trigger();
    expect("lvl.x - KIVO alpha");
    ClickCell(5, 5);
    expect("lvl.x* - KIVO alpha");
    // A name with Qt's mark placeholder in it, and one with a line feed: neither "*" nor a line
    // feed can be part of a file name on Windows.
    const struct {
        const char *name, *saved, *changed;
    } names[] = {{"[*] and [*][*]", "[*] and [*][*] - KIVO alpha", "[*] and [*][*]* - KIVO alpha"},
                 {"two\nlines", "two\xEF\xBF\xBDlines - KIVO alpha", "two\xEF\xBF\xBDlines* - KIVO alpha"}};
    int column = 6;
    for (const auto& name : kNativePathStyle == PathStyle::Windows ? std::span(names).first(0) : std::span(names)) {
        toolkit.saveAnswers = {(folder.Path() / name.name).string()};
        Menu("mnuSaveAs")->trigger();
        expect(name.saved);
        ClickCell(6, column++);
        expect(name.changed);
    }
    toolkit.yesNoAnswers = {true};
    Menu("mnuNew")->trigger();
    expect("KIVO alpha");
}

TEST_F(LevelWindow, ARefusedOpenLeavesTheWindowAsItWas) {
    const auto bad = folder.Path() / "Created Levels";
    WriteBytes(bad, "level={\r\n");
    Start();
    ChooseSlot(kPlayerSlot);
    ClickCell(3, 3);
    const LevelGrid grid = editor->Grid();
    const QString title = editor->windowTitle();
    toolkit.yesNoAnswers = {true};
    toolkit.openAnswers = {bad.string()};
    Menu("mnuOpen")->trigger();
    ASSERT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes[2].title, "Open Error");
    EXPECT_EQ(editor->Grid(), grid);
    EXPECT_EQ(editor->windowTitle(), title);
    EXPECT_FALSE(SlotEnabled(kPlayerSlot));
    EXPECT_TRUE(editor->Editor().CanUndo());
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Grid(), LevelGrid{}) << "the history is kept";
}

// ---- The keyboard's commands ------------------------------------------------------------------

TEST_F(LevelWindow, UndoAndRedoFromTheKeyboardRestoreBoardPicturesAndPalette) {
    Start();
    ChooseSlot(kPlayerSlot);
    ClickCell(5, 3);
    ChooseSlot(2);
    ClickCell(6, 3);
    const LevelGrid done = editor->Grid();
    const Palette donePalette = editor->Palette();

    Keys(Qt::Key_Z, Qt::ControlModifier);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Grid(), LevelGrid{});
    EXPECT_TRUE(SlotEnabled(kPlayerSlot));
    EXPECT_TRUE(SlotSelected(kPlayerSlot)) << "the slot selected before the player was placed";
    EXPECT_FALSE(SlotSelected(kBlankSlot));
    EXPECT_EQ(CellShows(5, 3), Plain(FileColour("blank")));
    ExpectShowsTheLevel(true);

    Keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor->Grid().At(5, 3), kPlayer);
    EXPECT_FALSE(SlotEnabled(kPlayerSlot));
    EXPECT_TRUE(SlotSelected(kBlankSlot));
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->Grid(), done);
    for (int slot = 0; slot < kSlotCount; ++slot) EXPECT_EQ(SlotEnabled(slot), donePalette.Enabled(slot)) << slot;
    EXPECT_TRUE(SlotSelected(kBlankSlot)) << "placing the dirt moved no hand, so its redo leaves it";
    ExpectShowsTheLevel(true);
    Keys(Qt::Key_Y, Qt::ControlModifier);  // nothing left to redo
    EXPECT_EQ(editor->Grid(), done);

    // A click and then Ctrl+Z saves the level as it was.
    ChooseSlot(0);  // ball
    ClickCell(7, 7);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    Menu("mnuSave2")->trigger();
    EXPECT_EQ(ReadBytes(folder.Path() / "Created Levels"), TextOf(done));
}

TEST_F(LevelWindow, NewAndOpenFromTheKeyboardWithTheMenuBarAsDrawn) {
    const std::string level = WriteLevel("lvl.x", EveryTileLevel());
    Start();
    toolkit.openAnswers = {level};
    Keys(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(editor->Grid(), EveryTileLevel());
    ChooseSlot(2);
    ClickCell(3, 3);
    toolkit.yesNoAnswers = {true};
    Keys(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(toolkit.boxes.back(), kQuestion);
    EXPECT_EQ(editor->Grid(), LevelGrid{});

    QStringList titles;
    for (QAction* action : editor->findChild<QMenuBar*>()->actions()) {
        titles << action->text();
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    }
    EXPECT_EQ(titles, (QStringList{"&New", "&Open", "&Save", "&Exit", "&Help"}));
}

// ---- The real toolkit's question and file dialog -----------------------------------------------

// Yes and No only, titled with the application's title; Enter and Esc both answer No.
TEST(RealToolkit, YesNoBoxKeepsTheWorkUnlessYesIsChosen) {
    QtToolkit toolkit;
    const auto answer = [&toolkit](const std::function<void(QMessageBox*)>& choose) {
        AnswerModal([choose](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr) return ADD_FAILURE() << "no message box";
            EXPECT_EQ(box->text(), QString::fromStdString(kDiscardText));
            EXPECT_EQ(box->windowTitle(), QString::fromStdString(QtToolkit().AppTitle()));
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            choose(box);
        });
        return toolkit.YesNoBox(kDiscardText, std::nullopt);
    };
    EXPECT_TRUE(answer([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }));
    EXPECT_FALSE(answer([](QMessageBox* box) { box->button(QMessageBox::No)->click(); }));
    EXPECT_FALSE(answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }));
    EXPECT_FALSE(answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }));
}

// The dialog starts in the folder, offers every file, and gives the chosen path with the
// system's separators.
TEST(RealToolkit, OpenFileBoxStartsInTheFolderAndShowsEveryFile) {
    TempFolder folder;
    const auto level = folder.Path() / "Created Levels";
    WriteBytes(level, "x");
    QtToolkit toolkit;
    AnswerModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog == nullptr) return ADD_FAILURE() << "no file dialog";
        EXPECT_EQ(std::filesystem::path(dialog->directory().absolutePath().toStdString()),
                  std::filesystem::canonical(folder.Path()));
        EXPECT_EQ(dialog->nameFilters(), QStringList{"All files (*)"});
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        dialog->selectFile(QString::fromStdString(level.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<std::string> chosen = toolkit.OpenFileBox(folder.Str());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::canonical(*chosen), std::filesystem::canonical(level));
    EXPECT_EQ(*chosen, QDir::toNativeSeparators(QString::fromStdString(*chosen)).toStdString());

    AnswerModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(toolkit.OpenFileBox(folder.Str()), std::nullopt);
}

// The dialog is titled, starts in the folder with the name filled in, keeps its own question
// before an existing file is replaced, and gives the path with the system's separators.
TEST(RealToolkit, SaveFileBoxStartsInTheFolderWithTheName) {
    TempFolder folder;
    QtToolkit toolkit;
    AnswerModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog == nullptr) return ADD_FAILURE() << "no file dialog";
        EXPECT_EQ(dialog->windowTitle(), "Save Level As");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        ASSERT_EQ(dialog->selectedFiles().size(), 1);
        EXPECT_EQ(std::filesystem::path(dialog->selectedFiles().constFirst().toStdString()),
                  std::filesystem::canonical(folder.Path()) / "lvl.x");
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<std::string> chosen =
        toolkit.SaveFileBox("Save Level As", folder.Str(), "lvl.x", {{"Levels", "x"}, {"All files", ""}});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::path(*chosen), std::filesystem::canonical(folder.Path()) / "lvl.x");
    EXPECT_EQ(*chosen, QDir::toNativeSeparators(QString::fromStdString(*chosen)).toStdString());

    AnswerModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(toolkit.SaveFileBox("Save Level As", folder.Str(), "lvl.x", {{"Levels", "x"}, {"All files", ""}}),
              std::nullopt);
}

// The types come in order, the first that fits the name chosen; a name typed without an extension
// gets the chosen type's suffix, and the dialog asks before that file is replaced.
TEST(RealToolkit, SaveFileBoxAddsTheChosenTypesSuffixAndAsksBeforeReplacing) {
    TempFolder folder;
    WriteBytes(folder.Path() / "old.x", "x");
    const std::vector<FileType> types{{"Levels", "x"}, {"All files", ""}};
    const QStringList filters{"Levels (*.x)", "All files (*)"};
    QtToolkit toolkit;
    // Types `typed` into the dialog with the filter of that index chosen as a user chooses it, and
    // answers Yes to the question before a file is replaced when `replaces`. The name of the file
    // chosen, and the question's text.
    const auto save = [&](const std::string& offered, const QString& typed, int filter, const QString& chosenFirst,
                          bool replaces = false) {
        QString question;
        AnswerModal([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog == nullptr) return ADD_FAILURE() << "no file dialog";
            EXPECT_EQ(dialog->nameFilters(), filters);
            EXPECT_EQ(dialog->selectedNameFilter(), chosenFirst);
            auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (combo == nullptr || name == nullptr) {
                dialog->reject();
                return ADD_FAILURE() << "not Qt's own dialog";
            }
            while (combo->currentIndex() < filter) QTest::keyClick(combo, Qt::Key_Down);
            while (combo->currentIndex() > filter) QTest::keyClick(combo, Qt::Key_Up);
            name->setText(typed);
            if (replaces)
                AnswerModal([&](QWidget* box) {
                    auto* asked = qobject_cast<QMessageBox*>(box);
                    if (asked == nullptr) return ADD_FAILURE() << "no question";
                    question = asked->text();
                    asked->button(QMessageBox::Yes)->click();
                });
            static_cast<QDialog*>(dialog)->accept();
        });
        const std::optional<std::string> chosen = toolkit.SaveFileBox("Save Level As", folder.Str(), offered, types);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog or question still open";
        return std::pair(chosen ? std::filesystem::path(*chosen).filename().string() : std::string("(none)"),
                         question.toStdString());
    };
    using Chosen = std::pair<std::string, std::string>;
    EXPECT_EQ(save("lvl.x", "maze", 0, filters[0]), Chosen("maze.x", ""));
    EXPECT_EQ(save("lvl.x", "maze.lua", 0, filters[0]), Chosen("maze.lua", ""));
    EXPECT_EQ(save("lvl.x", "maze", 1, filters[0]), Chosen("maze", ""));
    // A name offered without the levels' suffix keeps its form.
    EXPECT_EQ(save("Created Levels", "maze", 1, filters[1]), Chosen("maze", ""));
    EXPECT_EQ(save("Created Levels", "maze", 0, filters[1]), Chosen("maze.x", ""));
    const auto [replaced, asked] = save("lvl.x", "old", 0, filters[0], true);
    EXPECT_EQ(replaced, "old.x");
    EXPECT_NE(asked.find("old.x"), std::string::npos) << asked;
}

// A path in the program's form: on Windows UTF-8, elsewhere the name's bytes.
std::string ProgramPathOf(const std::filesystem::path& path) {
    if (kNativePathStyle == PathStyle::Posix) return path.string();
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}
// A file name given by its bytes, UTF-8 on Windows, as a path.
std::filesystem::path NameOf(const std::string& bytes) {
    if (kNativePathStyle == PathStyle::Posix) return bytes;
    return std::u8string(bytes.begin(), bytes.end());
}

// Both dialogs start in the folder given by its bytes; one they cannot show (its name is not in
// the system's encoding, or it is gone) gives way to the home folder, not to the folder above it.
TEST(RealToolkit, FileBoxesStartInTheFolderOrElseAtHome) {
    TempFolder folder;
    struct StartCase {
        std::string folder;
        QString shown;
    };
    const std::filesystem::path utf8 = folder.Path() / NameOf("caf\xC3\xA9 \xCE\xA9");
    std::filesystem::create_directories(utf8);
    std::vector<StartCase> cases = {{ProgramPathOf(utf8), QString::fromStdString(ProgramPathOf(utf8))},
                                    {ProgramPathOf(folder.Path() / "gone"), QDir::homePath()}};
    if (kNativePathStyle == PathStyle::Posix) {
        const std::string latin1 = (folder.Path() / "caf\xE9").string();
        std::filesystem::create_directories(latin1);
        cases.push_back({latin1, QDir::homePath()});
    }
    QtToolkit toolkit;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        const auto expectStart = [&c](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog == nullptr) return ADD_FAILURE() << "no file dialog";
            EXPECT_EQ(dialog->directory().canonicalPath().toStdString(), QDir(c.shown).canonicalPath().toStdString());
            dialog->reject();
        };
        AnswerModal(expectStart);
        EXPECT_EQ(toolkit.OpenFileBox(c.folder), std::nullopt);
        AnswerModal(expectStart);
        EXPECT_EQ(toolkit.SaveFileBox("Save Level As", c.folder, "lvl.x", {{"Levels", "x"}}), std::nullopt);
    }
}

// ---- Save, Save As and dropped files in the window ---------------------------------------------

// Ctrl+Shift+S saves where the dialog says and names the file; Ctrl+S after a change writes that
// file again without asking; Cancel and a failed save change nothing.
TEST_F(LevelWindow, SaveAsByItsKeysNamesTheFileAndSaveWritesItAgain) {
    Start();
    ChooseSlot(2);
    ClickCell(4, 4);
    Keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // cancelled
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{{"save", "lvl.x", "Save Level As", folder.Str()}}));
    EXPECT_EQ(ShownTitle(), "KIVO alpha*");

    const auto path = folder.Path() / "maze";
    toolkit.boxes.clear();
    toolkit.saveAnswers = {(folder.Path() / "gone" / "maze").string()};
    Keys(Qt::Key_S, Qt::ControlModifier);  // no file yet: as Save As
    ASSERT_EQ(toolkit.boxes.size(), 2u);
    EXPECT_EQ(toolkit.boxes[1].title, "Save Error");
    EXPECT_TRUE(toolkit.boxes[1].prompt.starts_with("The level could not be saved to \"" +
                                                    (folder.Path() / "gone" / "maze").string() + "\": "))
        << toolkit.boxes[1].prompt;
    EXPECT_EQ(ShownTitle(), "KIVO alpha*");

    toolkit.saveAnswers = {path.string()};
    Keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ReadBytes(path), TextOf(editor->Grid()));
    EXPECT_EQ(ShownTitle(), "maze - KIVO alpha");

    ClickCell(5, 5);
    EXPECT_EQ(ShownTitle(), "maze* - KIVO alpha");
    toolkit.boxes.clear();
    Keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(ReadBytes(path), TextOf(editor->Grid()));
    EXPECT_EQ(editor->Grid().At(5, 5), 1);  // dirt
    EXPECT_EQ(ShownTitle(), "maze - KIVO alpha");
}

// A drop of files on the board, which passes it on to the window.
void Drop(Form1* window, const QMimeData& data) {
    TileBoard* board = window->Board();
    const QPoint at = board->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(board, &enter);
    ASSERT_TRUE(enter.isAccepted()) << "the drag is refused";
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(board, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

void DropFiles(Form1* window, const std::vector<std::filesystem::path>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
    data.setUrls(urls);
    Drop(window, data);
}

// A file as a file manager drags it: a URI list whose path percent-encodes every byte of the name,
// whatever its encoding (on Windows the name is UTF-16, carried as UTF-8).
void DropAsUriList(Form1* window, const std::string& path) {
    QMimeData data;
    const QByteArray uri = kNativePathStyle == PathStyle::Windows
                               ? QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded()
                               : "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
    data.setData("text/uri-list", uri + "\r\n");
    Drop(window, data);
}

TEST_F(LevelWindow, ADroppedLevelOpensAfterTheQuestionAndSeveralAreRefused) {
    const std::string level = WriteLevel("lvl.x", EveryTileLevel());
    Start();
    ChooseSlot(2);
    ClickCell(4, 4);
    const LevelGrid changed = editor->Grid();
    DropFiles(editor.get(), {level, level});
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, "Open Error");
    EXPECT_NE(toolkit.boxes[0].prompt.find("Drop one level file"), std::string::npos);
    EXPECT_EQ(editor->Grid(), changed);

    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {false, true};
    DropFiles(editor.get(), {level});
    EXPECT_EQ(editor->Grid(), changed) << "No keeps the changes";
    DropFiles(editor.get(), {level});
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, kQuestion}));
    EXPECT_EQ(editor->Grid(), EveryTileLevel());
    ExpectShowsTheLevel();
    EXPECT_EQ(ShownTitle(), "lvl.x - KIVO alpha");
}

// A dropped file opens by the bytes of its name, as "kivo FILE" opens it: a name that is not
// UTF-8 (the byte 0xE9, Latin-1's "é"), and names with characters a URL encodes.
TEST_F(LevelWindow, ADroppedFileOpensByEveryByteOfItsName) {
    std::vector<std::string> names = {"\xCE\xA9 level.x", "100% #1 [&].x"};
    if (kNativePathStyle == PathStyle::Posix) names.insert(names.begin(), "caf\xE9?.x");
    Start();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        SCOPED_TRACE(testing::PrintToString(name));
        LevelGrid grid = EveryTileLevel();
        grid.Set(5, 14 + static_cast<int>(i), 1);
        const std::filesystem::path file = folder.Path() / NameOf(name);
        WriteBytes(file, TextOf(grid));
        toolkit.boxes.clear();
        DropAsUriList(editor.get(), ProgramPathOf(file));
        EXPECT_TRUE(toolkit.boxes.empty()) << toolkit.boxes.front().prompt;
        EXPECT_EQ(editor->Grid(), grid);
    }
}

}  // namespace
