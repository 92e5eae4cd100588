// Each of the editor's operations beside its floor, the same work done by the plainest code,
// measured side by side in one run; the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/EditedLevel.h"
#include "app/Recovery.h"
#include "app/SaveCommands.h"
#include "bench/QuietSpawn.h"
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
#include "ui/widgets/PictureFace.h"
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

// The processor time of this thread: what a burst costs, without the idle wait for a timer.
template <typename Operation>
double CpuSecondsOf(Operation&& operation) {
    const auto now = [] {
        timespec at{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
        return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) * 1e-9;
    };
    const double start = now();
    operation();
    return now() - start;
}

// `setup`, when given, runs untimed before each pair.
template <typename Editor, typename Floor>
void TimePairs(benchmark::State& state, const std::string& name, Editor editor, Floor floor,
               const std::function<void()>& setup = {}, double (*clock)(const std::function<void()>&) = nullptr) {
    Pairs& pairs = gPairs[name];
    bool editorFirst = true;
    const auto timed = [clock](const std::function<void()>& operation) {
        return clock ? clock(operation) : SecondsOf(operation);
    };
    for (auto _ : state) {
        if (setup) setup();
        double editorSeconds = 0, floorSeconds = 0;
        if (editorFirst) {
            editorSeconds = timed(editor);
            floorSeconds = timed(floor);
        } else {
            floorSeconds = timed(floor);
            editorSeconds = timed(editor);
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

LevelGrid FullBoard() {
    LevelGrid grid;
    for (int row = 2; row <= 11; ++row)
        for (int column = 1; column <= 16; ++column) grid.Set(row, column, 50 + (row + column) % 4);
    return grid;
}

// A state folder of the driver's own, so that no run meets the user's recovery files; the case
// with levels left behind fills one of its own before each run.
std::string gStateHome;

// Runs the driver as a whole process in `mode`, with `stateHome` as its XDG_STATE_HOME, and
// records its peak memory under `name`.
void RunDriver(const std::string& mode, const std::string& stateHome = gStateHome, const std::string& name = {}) {
    char* argv[] = {const_cast<char*>(gDriver.c_str()), const_cast<char*>(mode.c_str()), nullptr};
    std::vector<std::string> variables;
    for (char** at = environ; *at != nullptr; ++at)
        if (std::strncmp(*at, "XDG_STATE_HOME=", 15) != 0) variables.emplace_back(*at);
    variables.push_back("XDG_STATE_HOME=" + stateHome);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, gDriver.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::string key = name.empty() ? mode : name;
    gPeakKiB[key] = std::max(gPeakKiB[key], static_cast<double>(usage.ru_maxrss));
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

// 100 levels left behind by editors that ended without saving them, as the recovery folder holds
// them, each a full board with a file named.
void LeaveBehind(const std::filesystem::path& stateHome, int count) {
    std::filesystem::remove_all(stateHome);
    const std::filesystem::path folder = stateHome / "kivo";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    MemoryText text;
    WriteLevelText(FullBoard(), text);
    for (int i = 0; i < count; ++i) {
        const std::string level = "/home/someone/levels/level" + std::to_string(i) + ".x";
        WriteBytes(
            folder / ("level-" + std::to_string(100000 + i) + kRecoverySuffix),
            std::string(kRecoveryHeader) + "\nfile " + std::to_string(level.size()) + " " + level + "\n" + text.Text());
    }
}

// The program's start that finds 100 levels left behind (the folder listed, the newest read, its
// question opened over the editor) beside the menu-bar window, which reads no folder: what the
// files add to a start.
void StartUpWithLeftBehind(benchmark::State& state) {
    const TempFolder home;
    Pairs& pairs = gPairs["start-up, 100 left"];
    bool editorFirst = true;
    for (auto _ : state) {
        LeaveBehind(home.Path(), 100);
        double editor = 0, floor = 0;
        const auto runEditor = [&] { editor = SecondsOf([&] { RunDriver("--editor", home.Str(), "left behind"); }); };
        const auto runFloor = [&] { floor = SecondsOf([&] { RunDriver("--menu-floor"); }); };
        if (editorFirst) {
            runEditor();
            runFloor();
        } else {
            runFloor();
            runEditor();
        }
        pairs.editor.push_back(editor);
        pairs.floor.push_back(floor);
        state.SetIterationTime(editor + floor);
        editorFirst = !editorFirst;
    }
}
BENCHMARK(StartUpWithLeftBehind)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// A program folder with the shipped pictures, made before the editor so that its start-up
// reads them from there. Its Pic is a link to the shipped folder, so that the pictures are as
// an installed program's are, written long before: a copy made now would be read again at every
// step for its first two seconds, as any file changed just before its read is.
struct PictureFolder {
    TempFolder folder;
    PictureFolder() { std::filesystem::create_directory_symlink(KIVO_PIC_DIR, folder.Path() / "Pic"); }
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

// The floor of the board's edits: a plain widget of 216 cells, each a pixmap of its look drawn
// beforehand (the tiles' built-in pictures on a raised face), that sets the pixmaps of the cells an
// edit changes, asks for one update of their region and paints the cells in it. It takes the same
// mouse and key events the editor's board does: a press and each move while held set the cell
// under the pointer, and Ctrl+Z puts back the cell it last set. That is the least any editor does
// for the same picture on the screen: no rules, no files, no history but one cell a step.
class PlainBoard final : public QWidget {
public:
    static constexpr int kPitch = 24;

    PlainBoard() {
        resize(kPitch * LevelGrid::kColumns, kPitch * LevelGrid::kRows);
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (const TileInfo& tile : kCatalogue) {
            QPixmap look(kPitch, kPitch);
            QPainter painter(&look);
            PaintPictureFace(painter, palette(), look.rect(), BuiltInPicture(tile.picture), {});
            looks_[tile.code] = look;
        }
        cells_.fill(looks_[kWall]);
        show();
        (void)QTest::qWaitForWindowExposed(this);
    }
    static int IndexOf(Cell cell) { return (cell.row - LevelGrid::kFirstRow) * LevelGrid::kColumns + cell.column; }
    QRect RectOf(Cell cell) const {
        return {kPitch * cell.column, kPitch * (cell.row - LevelGrid::kFirstRow), kPitch, kPitch};
    }
    QPoint At(Cell cell) const { return RectOf(cell).center(); }

    void Set(Cell cell, TileCode code) {
        QPixmap& shown = cells_[static_cast<std::size_t>(IndexOf(cell))];
        undo_.push_back({cell, shown});
        shown = looks_[code];
        changed_ += RectOf(cell);
    }
    // One update for every cell set since the last.
    void Update() {
        update(changed_);
        changed_ = {};
    }
    void Brush(TileCode code) { brush_ = code; }
    std::size_t Steps() const { return undo_.size(); }  // the cells Ctrl+Z can still put back

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (int index = 0; index < static_cast<int>(cells_.size()); ++index) {
            const Cell cell{LevelGrid::kFirstRow + index / LevelGrid::kColumns, index % LevelGrid::kColumns};
            if (event->region().intersects(RectOf(cell)))
                painter.drawPixmap(RectOf(cell).topLeft(), cells_[static_cast<std::size_t>(index)]);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { SetAt(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* event) override { SetAt(event->position().toPoint()); }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Z || undo_.empty()) return;
        const auto [cell, before] = undo_.back();
        undo_.pop_back();
        cells_[static_cast<std::size_t>(IndexOf(cell))] = before;
        changed_ += RectOf(cell);
        Update();
    }

private:
    void SetAt(QPoint point) {
        if (!rect().contains(point)) return;
        Set({LevelGrid::kFirstRow + point.y() / kPitch, point.x() / kPitch}, brush_);
        Update();
    }

    std::map<TileCode, QPixmap> looks_;
    std::array<QPixmap, std::size_t{LevelGrid::kRows} * LevelGrid::kColumns> cells_;
    std::vector<std::pair<Cell, QPixmap>> undo_;
    QRegion changed_;
    TileCode brush_ = 1;  // dirt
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

// A burst of 1,000 clicks with the recovery file kept, then the wait for the recovery timer, whose
// write of the level then comes in every burst; beside the same burst and wait in an editor
// without one. Timed in this thread's processor time, so that the idle wait counts on neither
// side (and the write's flush to the disk neither, the processor waiting on it idle).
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
        QTest::qWait(600);
    };
    int keptBursts = 0, plainBursts = 0;
    TimePairs(
        state, "click burst", [&] { burst(kept, keptBursts); }, [&] { burst(plain, plainBursts); }, {},
        [](const std::function<void()>& operation) { return CpuSecondsOf(operation); });
    bool written = false;
    for (const auto& entry : std::filesystem::directory_iterator(stateFolder.Path() / "kivo"))
        written = written || entry.path().string().ends_with(kRecoverySuffix);
    if (!written && !kept.editor.Editor().Modified()) state.SkipWithError("no recovery file was written");
}
BENCHMARK(ClickBurstWithRecovery)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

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
// painted as the drag reaches it; beside the plain board taking the same press, 15 moves and
// release, each cell painted as it is reached.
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

void PlainStroke(PlainBoard& board, int row) {
    QTest::mousePress(&board, Qt::LeftButton, {}, board.At({row, 1}));
    QCoreApplication::processEvents();
    for (int column = 2; column <= 16; ++column) {
        QMouseEvent move(QEvent::MouseMove, board.At({row, column}), board.mapToGlobal(board.At({row, column})),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&board, &move);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(&board, Qt::LeftButton, {}, board.At({row, 16}));
    QCoreApplication::processEvents();
}

void StrokeOfSixteen(benchmark::State& state) {
    ShownEditor shown;
    shown.Choose(2);
    PlainBoard plain;
    int i = 0, j = 0;
    TimePairs(
        state, "16-cell stroke", [&] { Stroke(shown, 2 + i++ % 10); }, [&] { PlainStroke(plain, 2 + j++ % 10); });
}
BENCHMARK(StrokeOfSixteen)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// The tile chosen before a pair, outside its time, the palette's repaint done.
void ChooseAndPaint(ShownEditor& shown, int slot) {
    shown.Choose(slot);
    QCoreApplication::processEvents();
}

// The plain board's side of a batch: the cells set, one update, the paint.
void PlainBatch(PlainBoard& board, const std::vector<Cell>& cells, TileCode code) {
    for (const Cell& cell : cells) board.Set(cell, code);
    board.Update();
    QCoreApplication::processEvents();
}

std::vector<Cell> CellsOf(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    std::vector<Cell> cells;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) cells.push_back({row, column});
    return cells;
}

// A rectangle over the whole board, Shift+pressed on its top left cell and dragged to its bottom
// right one (198 cells placed, rows 2 to 12), beside the plain board setting the same 198 cells.
// Each side changes its tile every round, so every cell is written and repainted; both are painted
// before their time ends.
void FullBoardRectangle(benchmark::State& state) {
    ShownEditor drawing;
    PlainBoard plain;
    const std::vector<Cell> cells = CellsOf(2, 12, 0, 17);
    int drawn = 0, set = 0;
    TimePairs(
        state, "rectangle",
        [&] {
            TileBoard* board = drawing.editor.Board();
            QTest::mousePress(board, Qt::LeftButton, Qt::ShiftModifier, drawing.At({1, 0}));
            drawing.DragTo({12, 17});
            QTest::mouseRelease(board, Qt::LeftButton, Qt::ShiftModifier, drawing.At({12, 17}));
            QCoreApplication::processEvents();
        },
        [&] { PlainBatch(plain, cells, set++ % 2 ? 1 : 5); }, [&] { ChooseAndPaint(drawing, drawn++ % 2 ? 2 : 0); });
    if (drawing.editor.Grid().At(12, 17) != kWall && drawing.editor.Grid().At(12, 17) != 1 &&
        drawing.editor.Grid().At(12, 17) != 5)
        state.SkipWithError("the rectangle placed nothing");
}
BENCHMARK(FullBoardRectangle)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// A Ctrl+click filling the board's whole inside (rows 2 to 11, columns 1 to 16: 160 cells), beside
// the plain board setting the same cells. Each side changes its tile every round, so the whole
// inside is one region each time and every cell is written and repainted.
void FillWholeInterior(benchmark::State& state) {
    ShownEditor filling;
    PlainBoard plain;
    const std::vector<Cell> cells = CellsOf(2, 11, 1, 16);
    int filled = 0, set = 0;
    TimePairs(
        state, "fill",
        [&] {
            QTest::mouseClick(filling.editor.Board(), Qt::LeftButton, Qt::ControlModifier, filling.At({6, 8}));
            QCoreApplication::processEvents();
        },
        [&] { PlainBatch(plain, cells, set++ % 2 ? 1 : 5); }, [&] { ChooseAndPaint(filling, filled++ % 2 ? 2 : 0); });
    if (filling.editor.Grid().At(2, 1) != filling.editor.Grid().At(11, 16)) state.SkipWithError("no fill");
}
BENCHMARK(FillWholeInterior)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// A 17-cell line Ctrl+dragged from 2,0 to 11,16 (a shallow diagonal, one cell a column), beside the
// plain board setting the same 17 cells, each side changing its tile every round.
void LineOfSeventeen(benchmark::State& state) {
    ShownEditor drawing;
    PlainBoard plain;
    const std::vector<Cell> cells = CellsOnLine({2, 0}, {11, 16});
    if (cells.size() != 17) state.SkipWithError("not a line of 17 cells");
    int drawn = 0, set = 0;
    TimePairs(
        state, "17-cell line",
        [&] {
            TileBoard* board = drawing.editor.Board();
            QTest::mousePress(board, Qt::LeftButton, Qt::ControlModifier, drawing.At(cells.front()));
            drawing.DragTo(cells.back());
            QTest::mouseRelease(board, Qt::LeftButton, Qt::ControlModifier, drawing.At(cells.back()));
            QCoreApplication::processEvents();
        },
        [&] { PlainBatch(plain, cells, set++ % 2 ? 1 : 5); }, [&] { ChooseAndPaint(drawing, drawn++ % 2 ? 2 : 0); });
}
BENCHMARK(LineOfSeventeen)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// 100 Ctrl+Z in a row, each taking back one of 100 clicks made before the pair (not timed), the
// events processed at the end; beside the plain board taking the same 100 keys, each putting back
// the cell it last set, and painting them. Ctrl+Z is the editor window's shortcut, which Qt matches
// for a key sent to any widget while that window is active: so each side's window is made active,
// untimed, before its keys, and the plain board's keys reach the plain board.
void HundredUndos(benchmark::State& state) {
    ShownEditor shown;
    PlainBoard plain;
    const std::vector<Cell> cells = CellsOf(2, 11, 1, 10);
    Pairs& pairs = gPairs["100 undos"];
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        QCoreApplication::processEvents();
    };
    const auto undos = [](QWidget* target) {
        for (int i = 0; i < 100; ++i) QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    int round = 0;
    for (auto _ : state) {
        const LevelGrid before = shown.editor.Grid();
        const std::size_t plainBefore = plain.Steps();
        shown.Choose(round % 2 ? 2 : 5);
        for (const Cell& cell : cells) shown.Click(cell);
        PlainBatch(plain, cells, round % 2 ? 1 : 5);
        const auto editor = [&] {
            activate(&shown.editor);
            return SecondsOf([&] { undos(shown.editor.Board()); });
        };
        const auto floor = [&] {
            activate(&plain);
            return SecondsOf([&] { undos(&plain); });
        };
        double editorSeconds = 0, floorSeconds = 0;
        if (round % 2 == 0) {
            editorSeconds = editor();
            floorSeconds = floor();
        } else {
            floorSeconds = floor();
            editorSeconds = editor();
        }
        pairs.editor.push_back(editorSeconds);
        pairs.floor.push_back(floorSeconds);
        state.SetIterationTime(editorSeconds + floorSeconds);
        if (shown.editor.Grid() != before || plain.Steps() != plainBefore)
            state.SkipWithError("the undos did not take the clicks back");
        ++round;
    }
}
BENCHMARK(HundredUndos)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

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

// Opening a full board from its file (read, checked, every cell and slot repainted, the title)
// beside the plain board reading the same file's bytes and setting its 216 cells, both painted.
void OpenFullBoard(benchmark::State& state) {
    ShownEditor opening;
    PlainBoard plain;
    const LevelGrid grid = FullBoard();
    const std::string level = (opening.pictures.folder.Path() / "lvl.x").string();
    {
        MemoryText text;
        WriteLevelText(grid, text);
        WriteBytes(level, text.Text());
    }
    const std::vector<Cell> cells = CellsOf(1, 12, 0, 17);
    TimePairs(
        state, "open",
        [&] {
            opening.editor.OpenFile(level);
            QCoreApplication::processEvents();
        },
        [&] {
            benchmark::DoNotOptimize(ReadBytes(level));
            for (const Cell& cell : cells) plain.Set(cell, grid.At(cell.row, cell.column));
            plain.Update();
            QCoreApplication::processEvents();
        });
    if (!opening.toolkit.boxes.empty() || opening.editor.Grid() != grid)
        state.SkipWithError("the level was not opened");
}
BENCHMARK(OpenFullBoard)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// Save to Disk of a full board as the program saves it (EditedLevel: the file read back first to
// see that no other program changed it, then written, flushed, renamed and the folder flushed),
// beside the least a save that survives a power cut and sees another program's change does: the
// target's status looked at, the same bytes written, flushed, renamed and the folder flushed; each
// into a folder of its own that keeps its file from one save to the next.
void SaveToDiskFullBoard(benchmark::State& state) {
    TempFolder editorFolder, floorFolder;
    FakeToolkit toolkit(editorFolder.Str());
    SaveFileSystem files;
    SmallFileReader reader;
    EditedLevel level({toolkit, files, reader, kNativePathStyle});
    const LevelGrid grid = FullBoard();
    level.Editor().Load(grid);
    MemoryText text;
    WriteLevelText(grid, text);
    const std::string temp = (floorFolder.Path() / "Created Levels.tmp").string();
    const std::string target = (floorFolder.Path() / "Created Levels").string();
    bool saved = true;
    TimePairs(
        state, "save to disk", [&] { saved = level.SaveToDisk() && saved; },
        [&] {
            struct stat status {};
            benchmark::DoNotOptimize(stat(target.c_str(), &status));
            const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            benchmark::DoNotOptimize(write(fd, text.Text().data(), text.Text().size()));
            fsync(fd);
            close(fd);
            std::rename(temp.c_str(), target.c_str());
            const int folder = open(floorFolder.Str().c_str(), O_RDONLY | O_DIRECTORY);
            fsync(folder);
            close(folder);
        });
    if (!saved || !toolkit.boxes.empty()) state.SkipWithError("a save failed or asked");
}
BENCHMARK(SaveToDiskFullBoard)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// "kivo --picture" of a full board beside Tiled's tmxrasterizer drawing a picture of the same size
// (432 by 288) at a scale of one, from an orthogonal map of 18 by 12 tiles of 24 pixels whose
// tileset holds the same tile looks: both whole processes, run in turn, offscreen. Registered only
// where Tiled's package is installed.
constexpr const char* kTmxRasterizer = "/usr/bin/tmxrasterizer";
std::string gKivo;  // the program beside this one

bool RunQuietly(const std::vector<std::string>& arguments) {
    const pid_t child = SpawnQuietly(arguments, environ);
    int status = 0;
    return child != -1 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The map and its tileset, the tiles in the catalogue's order, each the look of its raised cell.
std::string WriteTmxMap(const std::filesystem::path& folder, const LevelGrid& grid) {
    const int tiles = static_cast<int>(kCatalogue.size());
    QImage tileset(24 * tiles, 24, QImage::Format_RGB32);
    std::map<TileCode, int> gids;
    {
        QPainter painter(&tileset);
        for (int i = 0; i < tiles; ++i) {
            PaintPictureFace(painter, QApplication::palette(), {24 * i, 0, 24, 24},
                             BuiltInPicture(kCatalogue[static_cast<std::size_t>(i)].picture), {});
            gids[kCatalogue[static_cast<std::size_t>(i)].code] = i + 1;
        }
    }
    tileset.save(QString::fromStdString((folder / "tiles.png").string()), "PNG");
    std::string csv;
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column) {
            csv += std::to_string(gids[grid.At(row, column)]);
            if (row != LevelGrid::kLastRow || column != LevelGrid::kLastColumn) csv += ",";
        }
    const std::string map =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"18\" height=\"12\" "
        "tilewidth=\"24\" tileheight=\"24\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
        " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"24\" tileheight=\"24\" tilecount=\"" +
        std::to_string(tiles) + "\" columns=\"" + std::to_string(tiles) +
        "\">\n"
        "  <image source=\"tiles.png\" width=\"" +
        std::to_string(24 * tiles) +
        "\" height=\"24\"/>\n"
        " </tileset>\n"
        " <layer id=\"1\" name=\"board\" width=\"18\" height=\"12\">\n"
        "  <data encoding=\"csv\">\n" +
        csv +
        "\n  </data>\n"
        " </layer>\n"
        "</map>\n";
    const std::string path = (folder / "level.tmx").string();
    WriteBytes(path, map);
    return path;
}

void PictureBesideTmxRasterizer(benchmark::State& state) {
    const TempFolder folder;
    const LevelGrid grid = FullBoard();
    MemoryText text;
    WriteLevelText(grid, text);
    const std::string level = (folder.Path() / "lvl.x").string();
    WriteBytes(level, text.Text());
    const std::string map = WriteTmxMap(folder.Path(), grid);
    const std::string kivoOut = (folder.Path() / "kivo.png").string(),
                      tiledOut = (folder.Path() / "tiled.png").string();
    bool ran = true;
    TimePairs(
        state, "picture",
        [&] {
            ran = RunQuietly({gKivo, "--picture", level, kivoOut}) && ran;
        },
        [&] {
            ran = RunQuietly({kTmxRasterizer, map, tiledOut}) && ran;
        });
    const QImage kivo(QString::fromStdString(kivoOut)), tiled(QString::fromStdString(tiledOut));
    if (!ran || kivo.size() != QSize(432, 288) || tiled.size() != QSize(432, 288))
        state.SkipWithError("a picture was not made, or not of 432 by 288");
}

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

// A stamp of 3 by 3 placed with one click, the stamp shown again over its cells after it, painted;
// beside the plain board setting the same 9 cells, one update, painted. Dirt and the empty cell by
// turns, so that every placement changes all nine. The paste and the drop of the stamp, and the
// choice of the slot, are not timed.
void StampOfNine(benchmark::State& state) {
    ShownEditor shown;
    PlainBoard plain;
    shown.editor.activateWindow();  // Ctrl+V is the editor window's shortcut
    (void)QTest::qWaitForWindowActive(&shown.editor);
    const std::vector<Cell> cells = CellsOf(5, 7, 5, 7);
    Pairs& pairs = gPairs["3x3 stamp"];
    int i = 0;
    for (auto _ : state) {
        const bool dirt = i % 2 == 0;
        ChooseAndPaint(shown, dirt ? 2 : 1);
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
        const auto set = [&] { PlainBatch(plain, cells, dirt ? 1 : kBlank); };
        double stampSeconds = 0, setSeconds = 0;
        if (i % 4 < 2) {
            paste();
            stampSeconds = SecondsOf(stamp);
            drop();
            setSeconds = SecondsOf(set);
        } else {
            setSeconds = SecondsOf(set);
            paste();
            stampSeconds = SecondsOf(stamp);
            drop();
        }
        pairs.editor.push_back(stampSeconds);
        pairs.floor.push_back(setSeconds);
        state.SetIterationTime(stampSeconds + setSeconds);
        ++i;
    }
    if (shown.editor.Grid().At(7, 7) != 1 && shown.editor.Grid().At(7, 7) != kBlank)
        state.SkipWithError("the stamp placed nothing");
}
BENCHMARK(StampOfNine)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// ---- The thumbnail ----------------------------------------------------------------------------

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
    if (!RunQuietly(program) || !RunQuietly(floor)) {
        state.SkipWithError("a thumbnail could not be made");
        return;
    }
    TimePairs(
        state, "thumbnail", [&] { RunQuietly(program); }, [&] { RunQuietly(floor); });
}
BENCHMARK(Thumbnail)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The instructions of one start-up under callgrind, a steadier figure than the times on a shared
// machine; nothing when valgrind is not installed.
std::optional<double> Instructions(const std::string& mode) {
    const TempFolder scratch;
    const std::string log = (scratch.Path() / "callgrind.log").string();
    const std::string logOption = "--log-file=" + log;
    if (!RunQuietly({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", logOption, gDriver, mode}))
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
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    gDriver = (here / "kivo_startup").string();
    gKivo = (here / "kivo").string();
    const TempFolder stateHome;
    gStateHome = stateHome.Str();
    setenv("XDG_STATE_HOME", gStateHome.c_str(), 1);  // for every start-up run, callgrind's too
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const bool tiled = access(kTmxRasterizer, X_OK) == 0;
    if (tiled)
        benchmark::RegisterBenchmark("PictureBesideTmxRasterizer", PictureBesideTmxRasterizer)
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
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
        std::printf("%-14s %9.1f %s beside %7.1f %s   ratio %5.2f", name, Median(pairs.editor) * scale, unit,
                    Median(pairs.floor) * scale, unit, ratio);
        if (target > 0)
            std::printf("   target <= %.2f   %s\n", target, ratio <= target ? "ok" : "OVER");
        else
            std::printf("\n");
    };
    show("start-up", 1e3, "ms", 1.05);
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
    show("start-up, bare", 1e3, "ms", 0);
    show("start-up, 100 left", 1e3, "ms", 0);
    show("board click", 1e6, "us", 1.2);
    show("click burst", 1e3, "ms", 1.1);
    show("16-cell stroke", 1e6, "us", 1.5);
    show("rectangle", 1e6, "us", 1.5);
    show("fill", 1e6, "us", 1.5);
    show("17-cell line", 1e6, "us", 1.5);
    show("100 undos", 1e6, "us", 1.5);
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
    show("3x3 stamp", 1e6, "us", 1.5);
    if (gPairs.count("thumbnail")) {
        // A file manager waits for it: the whole process is to take under 50 ms.
        const Pairs& pairs = gPairs["thumbnail"];
        std::vector<double> ratios;
        for (std::size_t i = 0; i < pairs.editor.size(); ++i) ratios.push_back(pairs.editor[i] / pairs.floor[i]);
        const double editor = Median(pairs.editor) * 1e3;
        std::printf("%-14s %9.1f ms beside %7.1f ms   ratio %5.2f   target < 50 ms   %s\n", "thumbnail", editor,
                    Median(pairs.floor) * 1e3, Median(ratios), editor < 50 ? "ok" : "OVER");
    }
    if (tiled)
        show("picture", 1e3, "ms", 1.0);
    else
        std::printf("picture        skipped: Tiled's tmxrasterizer is not installed (apt-get install tiled)\n");
    const auto memory = [](const char* name, const char* floor, double target) {
        if (!gPeakKiB.count("--editor") || !gPeakKiB.count(floor)) return;
        const double r = gPeakKiB["--editor"] / gPeakKiB[floor];
        std::printf("%-14s %9.1f MiB beside %6.1f MiB   ratio %5.2f   target <= %.2f   %s\n", name,
                    gPeakKiB["--editor"] / 1024, gPeakKiB[floor] / 1024, r, target, r <= target ? "ok" : "OVER");
    };
    memory("peak memory", "--menu-floor", 1.05);
    memory("memory, bare", "--floor", 1.25);
    std::printf(
        "(the floors: an empty main window of the editor's size with its menu bar; \", bare\": with no text)\n");
    const std::optional<double> editor = Instructions("--editor"), menu = Instructions("--menu-floor"),
                                bare = Instructions("--floor");
    if (editor && menu && bare) {
        const double r = *editor / *menu;
        std::printf("%-14s %9.1f M   beside %7.1f M    ratio %5.2f   target <= %.2f   %s   (bare floor %.1f M, %.2f)\n",
                    "start-up instr", *editor / 1e6, *menu / 1e6, r, 1.05, r <= 1.05 ? "ok" : "OVER", *bare / 1e6,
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
