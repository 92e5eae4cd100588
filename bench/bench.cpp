// Each of the editor's operations beside its floor, the same work done by the plainest code,
// measured side by side in one run; the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "app/EditedLevel.h"
#include "app/Recovery.h"
#include "app/SaveCommands.h"
#include "leveltext/LevelText.h"
#include "model/CellLine.h"
#include "model/PlaceTile.h"
#include "platform/NativePathStyle.h"
#include "platform/RecoveryFolder.h"
#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "tests/support/FakeSystem.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/SampleLevels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"
#include "ui/Form1.h"
#include "ui/widgets/QtToolkit.h"

extern char** environ;

namespace {

using namespace kivo;
using namespace kivo::testing_support;

std::string gDriver;  // the start-up driver beside this program
std::map<std::string, double> gPeakKiB;

// An operation of the editor and its floor timed in turn, pair by pair, the order swapped every
// pair, so that both see the same machine however its speed drifts. The ratio quoted is the
// median of the pairs' ratios.
struct Pairs {
    std::vector<double> editor, floor;
};
std::map<std::string, Pairs> gPairs;

template <typename Operation>
double SecondsOf(Operation&& operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Editor, typename Floor>
void TimePairs(benchmark::State& state, const std::string& name, Editor editor, Floor floor) {
    Pairs& pairs = gPairs[name];
    bool editorFirst = true;
    for (auto _ : state) {
        double editorSeconds = 0, floorSeconds = 0;
        if (editorFirst) {
            editorSeconds = SecondsOf(editor);
            floorSeconds = SecondsOf(floor);
        } else {
            floorSeconds = SecondsOf(floor);
            editorSeconds = SecondsOf(editor);
        }
        pairs.editor.push_back(editorSeconds);
        pairs.floor.push_back(floorSeconds);
        state.SetIterationTime(editorSeconds + floorSeconds);
        editorFirst = !editorFirst;
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Runs the driver as a whole process in `mode` and records its peak memory.
void RunDriver(const std::string& mode) {
    char* argv[] = {const_cast<char*>(gDriver.c_str()), const_cast<char*>(mode.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, gDriver.c_str(), nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    gPeakKiB[mode] = std::max(gPeakKiB[mode], static_cast<double>(usage.ru_maxrss));
}

// The editor and both floors in turn, the order turned every round, so that each floor pairs with
// the editor's run of the same round.
void StartUp(benchmark::State& state) {
    const std::string modes[] = {"--editor", "--menu-floor", "--floor"};
    Pairs &menu = gPairs["start-up"], &bare = gPairs["start-up, bare"];
    int round = 0;
    for (auto _ : state) {
        double seconds[3] = {};
        for (int i = 0; i < 3; ++i) {
            const int which = (round + i) % 3;
            seconds[which] = SecondsOf([&] { RunDriver(modes[which]); });
        }
        menu.editor.push_back(seconds[0]);
        menu.floor.push_back(seconds[1]);
        bare.editor.push_back(seconds[0]);
        bare.floor.push_back(seconds[2]);
        state.SetIterationTime(seconds[0] + seconds[1] + seconds[2]);
        ++round;
    }
}
BENCHMARK(StartUp)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// A program folder with the shipped pictures, made before the editor so that its start-up
// reads them from there.
struct PictureFolder {
    TempFolder folder;
    PictureFolder() { std::filesystem::copy(KIVO_PIC_DIR, folder.Path() / "Pic"); }
};

struct ShownEditor {
    PictureFolder pictures;
    FakeToolkit toolkit{pictures.folder.Str()};
    SaveFileSystem files;
    SmallFileReader reader;
    FakeSystem system;
    Form1 editor{toolkit, files, reader, system};
    ShownEditor() {
        editor.show();
        (void)QTest::qWaitForWindowExposed(&editor);
    }
    QPoint At(Cell cell) const { return editor.Board()->CellRect(cell).center(); }
    void Click(Cell cell) { QTest::mouseClick(editor.Board(), Qt::LeftButton, {}, At(cell)); }
    void Choose(int slot) {
        QTest::mouseClick(editor.PaletteWidget(), Qt::LeftButton, {}, editor.PaletteWidget()->SlotRect(slot).center());
    }
    // A move with the button held, sent where the press grabbed the mouse.
    void DragTo(Cell cell) {
        QWidget* board = editor.Board();
        QMouseEvent move(QEvent::MouseMove, At(cell), board->mapToGlobal(At(cell)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(board, &move);
    }
};

// A cell of rows 2 to 11 and columns 1 to 16 with dirt selected: every click places the tile,
// reads its picture file and repaints the cell.
void BoardClick(benchmark::State& state) {
    ShownEditor shown;
    shown.Choose(2);
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] {});
    button.resize(25, 25);
    button.show();
    (void)QTest::qWaitForWindowExposed(&button);
    int i = 0;
    // Each side's events processed after its click, so that each has painted what it changed.
    TimePairs(
        state, "board click",
        [&] {
            shown.Click({2 + i % 10, 1 + i % 16});
            QCoreApplication::processEvents();
            ++i;
        },
        [&] {
            QTest::mouseClick(&button, Qt::LeftButton);
            QCoreApplication::processEvents();
        });
}
BENCHMARK(BoardClick)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A burst of 1,000 clicks with the recovery file kept, beside the same burst in an editor without
// one. The write itself comes at most twice a second, after the timer's interval, so a burst pays
// for starting the timer; the pairs whose burst met a write show up in the mean, not the median.
void ClickBurstWithRecovery(benchmark::State& state) {
    const TempFolder stateFolder;
    RecoveryFolder recovery((stateFolder.Path() / "kivo").string());
    ShownEditor kept, plain;
    kept.editor.KeepRecovery(recovery);
    // Dirt and blank by turns from burst to burst, so that every burst changes its cells.
    const auto burst = [](ShownEditor& shown, int& bursts) {
        shown.Choose(bursts++ % 2 == 0 ? 2 : 1);
        for (int i = 0; i < 1000; ++i) shown.Click({2 + i % 10, 1 + (i / 10) % 16});
        QCoreApplication::processEvents();
    };
    int keptBursts = 0, plainBursts = 0;
    TimePairs(
        state, "click burst", [&] { burst(kept, keptBursts); }, [&] { burst(plain, plainBursts); });
}
BENCHMARK(ClickBurstWithRecovery)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// Closes each modal box once it has been painted for the first time, when the loop is next idle.
class CloseBoxOnFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* box = QApplication::activeModalWidget();
        if (event->type() == QEvent::Paint && box != nullptr && widget != nullptr && box->isAncestorOf(widget) &&
            box != closing_) {
            closing_ = box;
            QTimer::singleShot(0, box, [box] { box->close(); });
        }
        return false;
    }

private:
    QPointer<QWidget> closing_;
};

// The start-up question over 1,000 recovery files left behind, up to its list box painted and
// dismissed: each file held, read, checked and let go, then the list of all of them. Its floor:
// each file opened and read whole, then a plain dialog with a list of 1,000 rows of two columns,
// painted and closed the same way.
void LeftBehindQuestion(benchmark::State& state) {
    constexpr int kFiles = 1000;
    const TempFolder stateFolder;
    const auto kivo = stateFolder.Path() / "kivo";
    std::filesystem::create_directories(kivo);
    std::filesystem::permissions(kivo, std::filesystem::perms::owner_all);
    LevelEditor clicked;
    clicked.Select(4);
    clicked.PlaceAt({5, 5});
    MemoryText level;
    WriteLevelText(clicked.Grid(), level);
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        paths.push_back((kivo / ("level-" + std::to_string(100000 + i) + kRecoverySuffix)).string());
        const std::string text = std::string(kRecoveryHeader) + "\nfile 0 \n" + level.Text();
        const int fd = open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(write(fd, text.data(), text.size()));
        close(fd);
    }
    ShownEditor shown;
    QtToolkit toolkit;
    toolkit.SetMainWindow(&shown.editor);
    SaveFileSystem files;
    SmallFileReader reader;
    CloseBoxOnFirstPaint closer;
    qApp->installEventFilter(&closer);
    TimePairs(
        state, "left-behind",
        [&] {
            RecoveryFolder recovery(kivo.string());
            KeptRecovery kept(recovery, [](const std::string&) {});
            EditedLevel edited({toolkit, files, reader, kNativePathStyle});
            benchmark::DoNotOptimize(OfferLeftBehind(edited, kept));
        },
        [&] {
            QStringList names;
            char chunk[4096];
            for (const std::string& path : paths) {
                const int fd = open(path.c_str(), O_RDONLY);
                while (read(fd, chunk, sizeof chunk) > 0) {
                }
                close(fd);
                names << QStringLiteral("(no file)");
            }
            QDialog box(&shown.editor);
            auto* layout = new QVBoxLayout(&box);
            auto* list = new QTreeWidget;
            list->setColumnCount(2);
            list->setUniformRowHeights(true);
            QList<QTreeWidgetItem*> items;
            for (const QString& name : names) items << new QTreeWidgetItem({name, QStringLiteral("2026-12-21 21:15")});
            list->addTopLevelItems(items);
            layout->addWidget(list);
            box.resize(620, 400);
            box.exec();
        });
    qApp->removeEventFilter(&closer);
}
BENCHMARK(LeftBehindQuestion)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// A stroke across a row, pressed on column 1 and dragged cell by cell to column 16, dirt selected
// so that every cell is placed, with the events processed after each move so that each cell is
// painted as the drag reaches it. Its floor in plain Qt: sixteen buttons in a row, each pressed
// and released, with their paints. Beside the editor's own 16 clicks too.
void Stroke(ShownEditor& shown, int row) {
    QTest::mousePress(shown.editor.Board(), Qt::LeftButton, {}, shown.At({row, 1}));
    QCoreApplication::processEvents();
    for (int column = 2; column <= 16; ++column) {
        shown.DragTo({row, column});
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(shown.editor.Board(), Qt::LeftButton, {}, shown.At({row, 16}));
    QCoreApplication::processEvents();
}

void StrokeOfSixteen(benchmark::State& state) {
    ShownEditor shown;
    shown.Choose(2);
    QWidget row;
    std::vector<QPushButton*> buttons;
    for (int column = 0; column < 16; ++column) {
        buttons.push_back(new QPushButton(&row));
        buttons.back()->setGeometry(column * 25, 0, 25, 25);
        QObject::connect(buttons.back(), &QPushButton::clicked, [] {});
    }
    row.resize(16 * 25, 25);
    row.show();
    (void)QTest::qWaitForWindowExposed(&row);
    int i = 0;
    TimePairs(
        state, "16-cell stroke",
        [&] {
            Stroke(shown, 2 + i % 10);
            ++i;
        },
        [&] {
            for (QPushButton* button : buttons) {
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
        });
}
BENCHMARK(StrokeOfSixteen)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void StrokeBesideItsClicks(benchmark::State& state) {
    ShownEditor shown;
    shown.Choose(2);
    int i = 0;
    TimePairs(
        state, "stroke, clicks",
        [&] {
            Stroke(shown, 2 + i % 10);
            ++i;
        },
        [&] {
            const int row = 2 + i % 10;
            for (int column = 1; column <= 16; ++column) {
                shown.Click({row, column});
                QCoreApplication::processEvents();
            }
        });
}
BENCHMARK(StrokeBesideItsClicks)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// A rectangle over the whole board, Shift+pressed on its top left cell and dragged to its bottom
// right one, beside the 198 cells it places (rows 2 to 12) clicked one by one, each in an editor
// of its own. Each side changes its tile every round, so every cell is written and repainted.
void FullBoardRectangle(benchmark::State& state) {
    ShownEditor drawing, clicking;
    int drawn = 0, clicked = 0;
    TimePairs(
        state, "rectangle",
        [&] {
            drawing.Choose(drawn++ % 2 ? 2 : 0);
            TileBoard* board = drawing.editor.Board();
            QTest::mousePress(board, Qt::LeftButton, Qt::ShiftModifier, drawing.At({1, 0}));
            drawing.DragTo({12, 17});
            QTest::mouseRelease(board, Qt::LeftButton, Qt::ShiftModifier, drawing.At({12, 17}));
        },
        [&] {
            clicking.Choose(clicked++ % 2 ? 2 : 0);
            for (int row = 2; row <= 12; ++row)
                for (int column = 0; column <= 17; ++column) clicking.Click({row, column});
        });
    if (drawing.editor.Grid() != clicking.editor.Grid()) state.SkipWithError("the rectangle differs from the clicks");
}
BENCHMARK(FullBoardRectangle)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// A Ctrl+click filling the board's whole inside (rows 2 to 11, columns 1 to 16: 160 cells), beside
// the same cells clicked one by one in an editor of its own. Each side changes its tile every
// round, so the whole inside is one region each time and every cell is written and repainted;
// each side's events are processed at its end, so each has painted what it changed.
void FillWholeInterior(benchmark::State& state) {
    ShownEditor filling, clicking;
    int filled = 0, clicked = 0;
    TimePairs(
        state, "fill",
        [&] {
            filling.Choose(filled++ % 2 ? 2 : 0);
            QTest::mouseClick(filling.editor.Board(), Qt::LeftButton, Qt::ControlModifier, filling.At({6, 8}));
            QCoreApplication::processEvents();
        },
        [&] {
            clicking.Choose(clicked++ % 2 ? 2 : 0);
            for (int row = 2; row <= 11; ++row)
                for (int column = 1; column <= 16; ++column) clicking.Click({row, column});
            QCoreApplication::processEvents();
        });
    if (filling.editor.Grid() != clicking.editor.Grid()) state.SkipWithError("the fill differs from the clicks");
}
BENCHMARK(FillWholeInterior)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// A 17-cell line Ctrl+dragged from 2,0 to 11,16 (a shallow diagonal, one cell a column), beside the
// same 17 cells clicked in its order, each side changing its tile every round.
void LineOfSeventeen(benchmark::State& state) {
    ShownEditor drawing, clicking;
    const std::vector<Cell> cells = CellsOnLine({2, 0}, {11, 16});
    if (cells.size() != 17) state.SkipWithError("not a line of 17 cells");
    int drawn = 0, clicked = 0;
    TimePairs(
        state, "17-cell line",
        [&] {
            drawing.Choose(drawn++ % 2 ? 2 : 0);
            TileBoard* board = drawing.editor.Board();
            QTest::mousePress(board, Qt::LeftButton, Qt::ControlModifier, drawing.At(cells.front()));
            drawing.DragTo(cells.back());
            QTest::mouseRelease(board, Qt::LeftButton, Qt::ControlModifier, drawing.At(cells.back()));
            QCoreApplication::processEvents();
        },
        [&] {
            clicking.Choose(clicked++ % 2 ? 2 : 0);
            for (const Cell& cell : cells) clicking.Click(cell);
            QCoreApplication::processEvents();
        });
    if (drawing.editor.Grid() != clicking.editor.Grid()) state.SkipWithError("the line differs from the clicks");
}
BENCHMARK(LineOfSeventeen)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// The click's two halves: its handler alone (rules, picture file, repaint), and the press and
// release on the board with no handler behind it (row 1).
void ClickHandlerAlone(benchmark::State& state) {
    ShownEditor shown;
    shown.Choose(2);
    int i = 0;
    for (auto _ : state) {
        shown.editor.Board()->PressItem(TileBoard::IndexOf({2 + i % 10, 1 + i % 16}));
        ++i;
    }
}
void ClickWithoutHandler(benchmark::State& state) {
    ShownEditor shown;
    int i = 0;
    for (auto _ : state) {
        shown.Click({1, 1 + i % 16});
        ++i;
    }
}
BENCHMARK(ClickHandlerAlone)->Repetitions(3)->ReportAggregatesOnly()->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickWithoutHandler)->Repetitions(3)->ReportAggregatesOnly()->Unit(benchmark::kMicrosecond);

LevelGrid FullBoard() {
    LevelGrid grid;
    for (int row = 2; row <= 11; ++row)
        for (int column = 1; column <= 16; ++column) grid.Set(row, column, 50 + (row + column) % 4);
    return grid;
}

// Opening a full board from its file (read, checked, every cell and slot repainted, the title)
// beside the same repaint of the 216 cells from a board in memory, in a second editor window.
void OpenFullBoard(benchmark::State& state) {
    ShownEditor opening, painting;
    const LevelGrid grid = FullBoard();
    const std::string level = (opening.pictures.folder.Path() / "lvl.x").string();
    {
        MemoryText text;
        WriteLevelText(grid, text);
        std::FILE* file = std::fopen(level.c_str(), "wb");
        std::fwrite(text.Text().data(), 1, text.Text().size(), file);
        std::fclose(file);
    }
    const PicturePaths paths(painting.pictures.folder.Str(), kNativePathStyle);
    DecodedPictures decoded;
    // Both painted: the events processed after each, so that the repaints each scheduled happen.
    TimePairs(
        state, "open",
        [&] {
            opening.editor.OpenFile(level);
            QCoreApplication::processEvents();
        },
        [&] {
            for (int row = 1; row <= LevelGrid::kLastRow; ++row)
                for (int column = 0; column <= LevelGrid::kLastColumn; ++column) {
                    const std::string_view picture = *PictureName(grid.At(row, column));
                    painting.editor.Board()->SetPicture(
                        {row, column}, LoadTilePicture(paths.PathOf(picture), picture, decoded), picture);
                }
            QCoreApplication::processEvents();
        });
    if (!opening.toolkit.boxes.empty() || opening.editor.Grid() != grid)
        state.SkipWithError("the level was not opened");
}
BENCHMARK(OpenFullBoard)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// Save to Disk of a full board beside the same bytes written, flushed, renamed and the folder
// flushed by hand (the least a save that survives a power cut does), each into a folder of its
// own that keeps its file from one save to the next.
void SaveToDiskFullBoard(benchmark::State& state) {
    TempFolder editorFolder, floorFolder;
    FakeToolkit toolkit(editorFolder.Str());
    SaveFileSystem files;
    const LevelGrid grid = FullBoard();
    MemoryText text;
    WriteLevelText(grid, text);
    const std::string temp = (floorFolder.Path() / "Created Levels.tmp").string();
    const std::string target = (floorFolder.Path() / "Created Levels").string();
    // The program's own save: the edited level reads its last file back before writing over it.
    SmallFileReader reader;
    EditedLevel level({toolkit, files, reader, kNativePathStyle});
    level.Editor().Load(grid);
    TimePairs(
        state, "save to disk", [&] { level.SaveToDisk(); },
        [&] {
            const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            benchmark::DoNotOptimize(write(fd, text.Text().data(), text.Text().size()));
            fsync(fd);
            close(fd);
            std::rename(temp.c_str(), target.c_str());
            const int folder = open(floorFolder.Str().c_str(), O_RDONLY | O_DIRECTORY);
            fsync(folder);
            close(folder);
        });
}
BENCHMARK(SaveToDiskFullBoard)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void ModelPlaceTile(benchmark::State& state) {
    LevelGrid grid;
    Palette palette;
    int i = 0;
    for (auto _ : state) {
        palette.Select(i % 7);
        PlaceTile(grid, palette, 2 + i % 11, i % 18);
        benchmark::DoNotOptimize(grid);
        ++i;
    }
}
void ModelWriteLevelText(benchmark::State& state) {
    const LevelGrid grid = FullBoard();
    for (auto _ : state) {
        MemoryText text;
        WriteLevelText(grid, text);
        benchmark::DoNotOptimize(text.Text().data());
    }
}
BENCHMARK(ModelPlaceTile)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(ModelWriteLevelText)->Repetitions(3)->ReportAggregatesOnly();

// A stamp of 3 by 3 placed with one click, beside the same 9 cells clicked one by one in the same
// window, each side painted; dirt and the empty cell by turns, so that every placement changes all
// nine. The paste and the drop of the stamp, and the choice of the slot, are not timed.
void StampOfNine(benchmark::State& state) {
    ShownEditor shown;
    shown.editor.activateWindow();
    Pairs& pairs = gPairs["3x3 stamp"];
    int i = 0;
    for (auto _ : state) {
        const bool dirt = i % 2 == 0;
        shown.Choose(dirt ? 2 : 1);
        const auto paste = [&] {
            QGuiApplication::clipboard()->setText(dirt ? "{1,1,1},{1,1,1},{1,1,1}" : "{2,2,2},{2,2,2},{2,2,2}");
            QTest::keyClick(&shown.editor, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
        };
        const auto stamp = [&] {
            shown.Click({5, 5});
            QCoreApplication::processEvents();
        };
        const auto drop = [&] {
            QTest::keyClick(shown.editor.Board(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        };
        const auto clicks = [&] {
            for (int row = 5; row <= 7; ++row)
                for (int column = 10; column <= 12; ++column) {
                    shown.Click({row, column});
                    QCoreApplication::processEvents();
                }
        };
        double stampSeconds = 0, clickSeconds = 0;
        if (i % 4 < 2) {
            paste();
            stampSeconds = SecondsOf(stamp);
            drop();
            clickSeconds = SecondsOf(clicks);
        } else {
            clickSeconds = SecondsOf(clicks);
            paste();
            stampSeconds = SecondsOf(stamp);
            drop();
        }
        pairs.editor.push_back(stampSeconds);
        pairs.floor.push_back(clickSeconds);
        state.SetIterationTime(stampSeconds + clickSeconds);
        ++i;
    }
}
BENCHMARK(StampOfNine)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// ---- The thumbnail ----------------------------------------------------------------------------

// Runs a whole process to its end, its output and errors thrown away; true when it ended with 0.
bool RunToEnd(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file manager's 128-pixel thumbnail of a level with every tile: the program as its thumbnailer
// entry runs it, a whole process with no display, beside the floor's process, which reads the
// same level and writes the same PNG from the same pictures with Qt's image classes alone.
void Thumbnail(benchmark::State& state) {
    const TempFolder scratch;
    const std::string level = (scratch.Path() / "lvl.x").string(), out = (scratch.Path() / "thumb.png").string();
    WriteBytes(level, TextOf(EveryTileLevel()));
    const std::string bin = std::filesystem::path(gDriver).parent_path().string();
    const std::vector<std::string> program = {bin + "/kivo", "--picture", "--size", "128", "file://" + level, out};
    const std::vector<std::string> floor = {bin + "/thumbnail_floor", level, KIVO_PIC_DIR, out, "128"};
    if (!RunToEnd(program) || !RunToEnd(floor)) {
        state.SkipWithError("a thumbnail could not be made");
        return;
    }
    TimePairs(
        state, "thumbnail", [&] { RunToEnd(program); }, [&] { RunToEnd(floor); });
}
BENCHMARK(Thumbnail)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The instructions of one start-up under callgrind, a steadier figure than the times on a shared
// machine; nothing when valgrind is not installed.
std::optional<double> Instructions(const std::string& mode) {
    const TempFolder scratch;
    const std::string log = (scratch.Path() / "callgrind.log").string();
    const std::string logOption = "--log-file=" + log;
    char* argv[] = {const_cast<char*>("valgrind"),
                    const_cast<char*>("--tool=callgrind"),
                    const_cast<char*>("--callgrind-out-file=/dev/null"),
                    const_cast<char*>(logOption.c_str()),
                    const_cast<char*>(gDriver.c_str()),
                    const_cast<char*>(mode.c_str()),
                    nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "valgrind", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const std::string text = ReadBytes(log);
    const std::size_t at = text.find("Collected : ");
    if (at == std::string::npos) return std::nullopt;
    return std::stod(text.substr(at + 12));
}

// Keeps the median of each benchmark that repeats, in seconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    gDriver = (std::filesystem::canonical("/proc/self/exe").parent_path() / "kivo_startup").string();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf(
        "\nEach operation beside its floor, timed in turn pair by pair; medians, and the median of the ratios:\n");
    const auto show = [](const char* name, double scale, const char* unit, double target) {
        if (!gPairs.count(name)) return;
        const Pairs& pairs = gPairs[name];
        std::vector<double> ratios;
        for (std::size_t i = 0; i < pairs.editor.size(); ++i) ratios.push_back(pairs.editor[i] / pairs.floor[i]);
        const double ratio = Median(ratios);
        std::printf("%-14s %9.1f %s beside %7.1f %s   ratio %5.2f   target <= %.2f   %s\n", name,
                    Median(pairs.editor) * scale, unit, Median(pairs.floor) * scale, unit, ratio, target,
                    ratio <= target ? "ok" : "OVER");
    };
    show("start-up", 1e3, "ms", 1.2);
    if (gPairs.count("start-up")) {
        // Whether the runs form one group: a run that waits shows up in the slowest tenth.
        const auto spread = [](std::vector<double> times) {
            std::sort(times.begin(), times.end());
            return std::pair(times.front() * 1e3, times[times.size() * 9 / 10] * 1e3);
        };
        const auto [editorFastest, editorSlow] = spread(gPairs["start-up"].editor);
        const auto [floorFastest, floorSlow] = spread(gPairs["start-up"].floor);
        std::printf("  start-up runs: editor fastest %.1f ms, slowest tenth from %.1f ms; floor %.1f ms, %.1f ms\n",
                    editorFastest, editorSlow, floorFastest, floorSlow);
    }
    show("start-up, bare", 1e3, "ms", 1.5);
    show("board click", 1e6, "us", 2.0);
    show("16-cell stroke", 1e6, "us", 1.2);
    show("rectangle", 1e6, "us", 1.2);
    show("stroke, clicks", 1e6, "us", 1.2);
    show("fill", 1e6, "us", 1.2);
    show("17-cell line", 1e6, "us", 1.2);
    show("click burst", 1e3, "ms", 1.1);
    if (gPairs.count("left-behind")) {
        // The question comes after the start-up: the two together are the time until it shows.
        const Pairs& question = gPairs["left-behind"];
        std::vector<double> ratios;
        for (std::size_t i = 0; i < question.editor.size(); ++i)
            ratios.push_back(question.editor[i] / question.floor[i]);
        const double startUp = gPairs.count("start-up") ? Median(gPairs["start-up"].editor) : 0;
        const double shown = startUp + Median(question.editor);
        std::printf("%-14s %9.1f ms beside %7.1f ms   ratio %5.2f   (1,000 files: each held, read, checked, let go)\n",
                    "left-behind", Median(question.editor) * 1e3, Median(question.floor) * 1e3, Median(ratios));
        std::printf("  the question over 1,000 files shown %.0f ms after the start%s   target <= 500 ms   %s\n",
                    shown * 1e3, startUp > 0 ? "" : " (start-up not measured in this run)",
                    shown <= 0.5 ? "ok" : "OVER");
    }
    show("open", 1e6, "us", 1.5);
    show("save to disk", 1e6, "us", 1.2);
    show("3x3 stamp", 1e6, "us", 1.2);
    if (gPairs.count("thumbnail")) {
        // A file manager waits for it: the whole process is to take under 50 ms.
        const Pairs& pairs = gPairs["thumbnail"];
        std::vector<double> ratios;
        for (std::size_t i = 0; i < pairs.editor.size(); ++i) ratios.push_back(pairs.editor[i] / pairs.floor[i]);
        const double editor = Median(pairs.editor) * 1e3;
        std::printf("%-14s %9.1f ms beside %7.1f ms   ratio %5.2f   target < 50 ms   %s\n", "thumbnail", editor,
                    Median(pairs.floor) * 1e3, Median(ratios), editor < 50 ? "ok" : "OVER");
    }
    const auto memory = [](const char* name, const char* floor, double target) {
        if (!gPeakKiB.count("--editor") || !gPeakKiB.count(floor)) return;
        const double r = gPeakKiB["--editor"] / gPeakKiB[floor];
        std::printf("%-14s %9.1f MiB beside %6.1f MiB   ratio %5.2f   target <= %.2f   %s\n", name,
                    gPeakKiB["--editor"] / 1024, gPeakKiB[floor] / 1024, r, target, r <= target ? "ok" : "OVER");
    };
    memory("peak memory", "--menu-floor", 1.2);
    memory("memory, bare", "--floor", 1.25);
    std::printf(
        "(the floors: an empty main window of the editor's size with its menu bar; \", bare\": with no text)\n");
    const std::optional<double> editor = Instructions("--editor"), menu = Instructions("--menu-floor"),
                                bare = Instructions("--floor");
    if (editor && menu && bare) {
        const double r = *editor / *menu;
        std::printf("%-14s %9.1f M   beside %7.1f M    ratio %5.2f   target <= %.2f   %s   (bare floor %.1f M, %.2f)\n",
                    "start-up instr", *editor / 1e6, *menu / 1e6, r, 1.1, r <= 1.1 ? "ok" : "OVER", *bare / 1e6,
                    *editor / *bare);
    } else {
        std::printf("start-up instructions: valgrind is not installed (or failed); apt-get install valgrind\n");
    }
    if (reporter.medians.count("ClickHandlerAlone") && reporter.medians.count("ClickWithoutHandler"))
        std::printf("board click: its handler alone %.1f us; press and release of a row-1 cell, no handler, %.1f us\n",
                    reporter.medians["ClickHandlerAlone"] * 1e6, reporter.medians["ClickWithoutHandler"] * 1e6);
    if (reporter.medians.count("ModelPlaceTile") && reporter.medians.count("ModelWriteLevelText"))
        std::printf("model: PlaceTile %.0f ns a call, WriteLevelText %.0f ns a call\n",
                    reporter.medians["ModelPlaceTile"] * 1e9, reporter.medians["ModelWriteLevelText"] * 1e9);
    return 0;
}
