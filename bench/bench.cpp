// Each of the editor's operations beside its floor, the same work done by the plainest code,
// measured side by side in one run; the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

#include "../tests/FakeSystem.h"
#include "../tests/FakeToolkit.h"
#include "../tests/TempFolder.h"
#include "BoardQueries.h"
#include "Form1.h"
#include "LevelFile.h"
#include "LevelText.h"
#include "PlaceTile.h"
#include "SaveCommands.h"

extern char** environ;

namespace {

using namespace kivo;
using namespace kivo::testing_support;

std::string gDriver;  // the start-up driver beside this program
std::map<std::string, double> gPeakKiB;

// Runs the driver as a whole process; returns its wall time and records its peak memory.
double RunDriver(const std::string& label, bool floor) {
    char* argv[] = {const_cast<char*>(gDriver.c_str()), const_cast<char*>(floor ? "--floor" : "--editor"), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, gDriver.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gPeakKiB[label] = std::max(gPeakKiB[label], static_cast<double>(usage.ru_maxrss));
    return seconds;
}

void StartupEditor(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(RunDriver("editor", false));
}
void StartupFloor(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(RunDriver("floor", true));
}
BENCHMARK(StartupEditor)->UseManualTime()->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupFloor)->UseManualTime()->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);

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
    FakeSystem system;
    Form1 editor{toolkit, files, system};
    ShownEditor() {
        editor.show();
        (void)QTest::qWaitForWindowExposed(&editor);
    }
};

void ClickEditorCell(benchmark::State& state) {
    ShownEditor shown;
    QTest::mouseClick(shown.editor.Slot(2), Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        QTest::mouseClick(shown.editor.Cell(2 + i % 10, 1 + i % 16), Qt::LeftButton);
        ++i;
    }
}
void ClickPlainButton(benchmark::State& state) {
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] {});
    button.resize(25, 25);
    button.show();
    (void)QTest::qWaitForWindowExposed(&button);
    for (auto _ : state) QTest::mouseClick(&button, Qt::LeftButton);
}
// The click's two halves: its handler alone (rules, picture file, new icon), and the press and
// release of a button in the editor's window with no handler behind it (row 1).
void ClickEditorCellProgrammatic(benchmark::State& state) {
    ShownEditor shown;
    QTest::mouseClick(shown.editor.Slot(2), Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        shown.editor.Cell(2 + i % 10, 1 + i % 16)->click();
        ++i;
    }
}
void ClickEditorRowOne(benchmark::State& state) {
    ShownEditor shown;
    int i = 0;
    for (auto _ : state) {
        QTest::mouseClick(shown.editor.Cell(1, 1 + i % 16), Qt::LeftButton);
        ++i;
    }
}
BENCHMARK(ClickEditorCellProgrammatic)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickEditorRowOne)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickEditorCell)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickPlainButton)->Repetitions(5)->Unit(benchmark::kMicrosecond);

LevelGrid FullBoard() {
    LevelGrid grid;
    for (int row = 2; row <= 11; ++row)
        for (int column = 1; column <= 16; ++column) grid.Set(row, column, 50 + (row + column) % 4);
    return grid;
}

void SaveToDiskFullBoard(benchmark::State& state) {
    TempFolder folder;
    FakeToolkit toolkit(folder.Str());
    SaveFileSystem files;
    const LevelGrid grid = FullBoard();
    for (auto _ : state) SaveToDisk(grid, toolkit, files);
}
void PlainWriteFlushRename(benchmark::State& state) {
    TempFolder folder;
    MemoryText text;
    WriteLevelText(FullBoard(), text);
    const std::string temp = (folder.Path() / "Created Levels.tmp").string();
    const std::string target = (folder.Path() / "Created Levels").string();
    for (auto _ : state) {
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(write(fd, text.Text().data(), text.Text().size()));
        fsync(fd);
        close(fd);
        std::rename(temp.c_str(), target.c_str());
    }
}
BENCHMARK(SaveToDiskFullBoard)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainWriteFlushRename)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void ModelPlaceTile(benchmark::State& state) {
    LevelGrid grid;
    Palette palette;
    int i = 0;
    for (auto _ : state) {
        palette.Select(i % 7);
        benchmark::DoNotOptimize(PlaceTile(grid, palette, 2 + i % 11, i % 18));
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
BENCHMARK(ModelPlaceTile)->Repetitions(5);
BENCHMARK(ModelWriteLevelText)->Repetitions(5);

// Keeps the median of each benchmark for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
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

    const auto ratio = [&](const char* what, const char* a, const char* b, double target) {
        if (!reporter.medians.count(a) || !reporter.medians.count(b)) return;
        const double r = reporter.medians[a] / reporter.medians[b];
        std::printf("%-26s %6.2f   target <= %.2f   %s\n", what, r, target, r <= target ? "ok" : "OVER");
    };
    std::printf("\nRatios of medians, measured side by side in this run:\n");
    ratio("start-up / empty window", "StartupEditor", "StartupFloor", 1.5);
    ratio("board click / plain click", "ClickEditorCell", "ClickPlainButton", 3.0);
    ratio("save to disk / plain write", "SaveToDiskFullBoard", "PlainWriteFlushRename", 1.2);
    if (gPeakKiB.count("editor") && gPeakKiB.count("floor")) {
        const double r = gPeakKiB["editor"] / gPeakKiB["floor"];
        std::printf("%-26s %6.2f   target <= %.2f   %s   (%.1f MiB beside %.1f MiB)\n", "peak memory / empty window", r,
                    1.25, r <= 1.25 ? "ok" : "OVER", gPeakKiB["editor"] / 1024, gPeakKiB["floor"] / 1024);
    }
    std::printf("board click: handler alone %.1f us, press and release without a handler %.1f us\n",
                reporter.medians["ClickEditorCellProgrammatic"] / 1000, reporter.medians["ClickEditorRowOne"] / 1000);
    std::printf("model: PlaceTile %.0f ns a call, WriteLevelText %.0f ns a call\n", reporter.medians["ModelPlaceTile"],
                reporter.medians["ModelWriteLevelText"]);
    return 0;
}
