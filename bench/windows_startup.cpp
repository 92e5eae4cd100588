// Start-up on Windows (or under Wine) as a whole process, for the benchmark: from starting a
// program to its first shown window. kivo.exe and an empty Qt window built against the same Qt,
// side by side in one folder, start in turn, pair by pair, so both see the same machine; the
// ratio is the median of the pairs' ratios.
// Usage: kivo_startup_windows PROGRAM FLOOR [PAIRS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindShown(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window)) return TRUE;
    search->window = window;
    return FALSE;
}

// Milliseconds from starting the program to its first visible top-level window, or a negative
// number if it ended before it showed one. The program is closed through that window.
double StartToShown(const std::wstring& program) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, start, shown;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    Search search{process.dwProcessId, nullptr};
    bool ended = false;
    while (!search.window && !ended) {
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
        if (!search.window) ended = WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0;
    }
    QueryPerformanceCounter(&shown);
    if (search.window) PostMessageW(search.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended ? -1 : 1000.0 * static_cast<double>(shown.QuadPart - start.QuadPart) / frequency.QuadPart;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kivo_startup_windows PROGRAM FLOOR [PAIRS]\n");
        return 2;
    }
    const std::wstring program = argv[1], floor = argv[2];
    const int pairs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 15;
    // A first run of each loads their DLLs into the system's caches; it is not counted.
    if (StartToShown(program) < 0 || StartToShown(floor) < 0) {
        std::fprintf(stderr, "kivo_startup_windows: a program ended without showing a window\n");
        return 1;
    }
    std::vector<double> editor, empty, ratios;
    for (int i = 0; i < pairs; ++i) {
        // Each goes first in every other pair.
        double shownEditor = 0, shownEmpty = 0;
        if (i % 2 == 0) {
            shownEditor = StartToShown(program);
            shownEmpty = StartToShown(floor);
        } else {
            shownEmpty = StartToShown(floor);
            shownEditor = StartToShown(program);
        }
        if (shownEditor < 0 || shownEmpty < 0) {
            std::fprintf(stderr, "kivo_startup_windows: a program ended without showing a window\n");
            return 1;
        }
        editor.push_back(shownEditor);
        empty.push_back(shownEmpty);
        ratios.push_back(shownEditor / shownEmpty);
    }
    std::printf("Start-up to the shown window, whole process, %d pairs:\n", pairs);
    std::printf("  kivo.exe                     %8.1f ms (median)\n", Median(editor));
    std::printf("  empty QMainWindow, same Qt   %8.1f ms (median)\n", Median(empty));
    std::printf("  ratio                        %8.2f (median of the pairs' ratios)\n", Median(ratios));
    return 0;
}
