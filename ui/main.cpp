// KIVO, a level editor for Pellmar on the PSP.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/CommandLine.h"
#include "platform/Console.h"
#include "platform/Display.h"
#include "platform/SaveFileSystem.h"
#include "ui/LevelPicture.h"
#include "ui/StartEditor.h"
#include "ui/widgets/QtToolkit.h"

namespace {

// The answers of the command line that need no window, and none of the toolkit's.
int Answer(const kivo::CommandLine& line) {
    kivo::UseParentConsole();
    if (line.run == kivo::Run::Help) {
        std::fputs(kivo::Usage(), stdout);
        return 0;
    }
    if (line.run == kivo::Run::Version) {
        const kivo::QtToolkit program;  // the title and version the About box shows
        const kivo::AppVersion version = program.Version();
        std::printf("%s %d.%d.%d\n", program.AppTitle().c_str(), version.major, version.minor, version.revision);
        return 0;
    }
    std::fprintf(stderr, "KIVO: %s\n%s", line.refusal.c_str(), kivo::Usage());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const kivo::CommandLine line = kivo::ReadCommandLine(argc, argv);
    if (line.run == kivo::Run::Help || line.run == kivo::Run::Version || line.run == kivo::Run::Refused)
        return Answer(line);
    kivo::ReportFileSizeLimitAsError();
    if (line.run == kivo::Run::Picture) {
        kivo::UseParentConsole();
        if (const char* headless = kivo::HeadlessPlatform()) qputenv("QT_QPA_PLATFORM", headless);
        kivo::KeepRuntimeFolderWarningsOff();
        // The toolkit takes no options of its own from the command line: every argument was read above.
        int toolkitArgc = 1;
        QApplication app(toolkitArgc, argv);
        const int status = kivo::WriteLevelPicture(*line.file, line.picture, line.scale, line.size);
        // The picture is on the disk: the toolkit is left standing, since taking it down would first
        // set up the system's font configuration, which no text was drawn with (most of the run).
        std::fflush(nullptr);
        std::_Exit(status);
    }

    return kivo::RunEditor(argv, line);
}
