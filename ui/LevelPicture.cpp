/*
 * Turns a level file into a PNG picture by running the editor's own level code with a toolkit that
 * prints messages instead of showing boxes. WriteLevelPicture opens the level, has
 * LevelBoardPicture draw its grid, scales the image and saves the encoded bytes. Opening and
 * saving share that one toolkit, and a message told while opening is what stops the run before
 * anything is drawn. A separate message filter sits in front of Qt's handler and drops one family
 * of warnings.
 */
#include "ui/LevelPicture.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>

#include "app/EditedLevel.h"
#include "app/SaveCommands.h"
#include "model/TileCode.h"
#include "platform/InstallLayout.h"
#include "platform/NativePathStyle.h"
#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/PngPicture.h"
#include "ui/widgets/QtToolkit.h"
#include "ui/widgets/TileBoard.h"

namespace kivo {

namespace {

// The toolkit of a run without windows: a box's message becomes a line on standard error, and
// nothing is ever answered. The program's folder, title and version are the editor's own.
class LineToolkit final : public Toolkit {
public:
    explicit LineToolkit(std::string programFolder) : programFolder_(std::move(programFolder)) {}

    void MsgBox(const std::string& prompt, const std::optional<std::string>&, const std::string& details) override {
        // Only one of the two texts is printed: the details when there are any, else the prompt.
        std::fprintf(stderr, "KIVO: %s\n", (details.empty() ? prompt : details).c_str());
        told_ = true;
    }
    // The questions return at once with an empty, negative or dismissed answer, so a run with
    // nobody at the screen can't wait on one.
    std::string InputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    bool YesNoBox(const std::string&, const std::optional<std::string>&) override { return false; }
    Answer Ask(const std::string&, const std::string&) override { return Answer::Dismissed; }
    ListChoice ListBox(const std::string&, const std::string&, const std::vector<ListRow>&,
                       const ListButtons&) override {
        return {};
    }
    std::optional<std::string> OpenFileBox(const std::string&) override { return std::nullopt; }
    std::optional<std::string> SaveFileBox(const std::string&, const std::string&, const std::string&,
                                           const std::vector<FileType>&) override {
        return std::nullopt;
    }
    // The folder passed in, not the one program_ would find, so a caller can name another
    // program's folder.
    Result<std::string> ProgramFolder() const override { return programFolder_; }
    Result<std::string> LevelFolder() override { return program_.LevelFolder(); }
    std::string AppTitle() const override { return program_.AppTitle(); }
    AppVersion Version() const override { return program_.Version(); }
    void End() override {}

    bool Told() const { return told_; }

private:
    QtToolkit program_;
    std::string programFolder_;
    // Set by the first message and never cleared.
    bool told_ = false;
};

}  // namespace

QImage LevelBoardPicture(const LevelGrid& grid, const PicturePaths& paths) {
    DecodedPictures decoded;
    StepPictures pictures(paths, decoded);
    const QPixmap blank = BuiltInPicture("blank");
    // A default grid stands for the board before a level is opened; it decides between wall and
    // blank below.
    const LevelGrid start;
    return BoardSnapshot(QApplication::palette(), [&](Cell cell) {
        // A cell with no picture of its own keeps what the board showed before the level opened.
        const std::optional<std::string_view> name = PictureName(grid.At(cell.row, cell.column));
        if (name) return pictures.Get(*name);
        // For example, an unnamed tile in a cell that is kWall in the default grid is drawn as
        // "wall"; in another cell it is blank.
        return start.At(cell.row, cell.column) == kWall ? pictures.Get("wall") : blank;
    });
}

namespace {
QtMessageHandler gQtsHandler = nullptr;

void WithoutRuntimeFolderWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Matches on the prefix alone, so any message starting this way is dropped; the rest go on to
    // the earlier handler.
    if (message.startsWith(QLatin1String("QStandardPaths: "))) return;
    gQtsHandler(type, context, message);
}
}  // namespace

// Call it once: a second call would store the filter as its own next handler, and it would then
// call itself without end.
void KeepRuntimeFolderWarningsOff() { gQtsHandler = qInstallMessageHandler(WithoutRuntimeFolderWarnings); }

int WriteLevelPicture(const std::string& level, const std::string& picture, int scale, int size) {
    return WriteLevelPicture(QtToolkit().ProgramFolder().ValueOr(std::string()), level, picture, scale, size);
}

int WriteLevelPicture(const std::string& programFolder, const std::string& level, const std::string& picture, int scale,
                      int size) {
    LineToolkit toolkit(programFolder);
    SaveFileSystem files;
    SmallFileReader reader;
    EditedLevel edited({toolkit, files, reader, kNativePathStyle});
    edited.OpenFile(level);
    // OpenFile's outcome is read from the toolkit, so this check has to come after it and before
    // the grid is used.
    if (toolkit.Told()) return 1;
    const PicturePaths paths(PictureHome(programFolder), kNativePathStyle);
    const QImage board = LevelBoardPicture(edited.Editor().Grid(), paths);
    // A size above 0 wins over the scale: with size 128 and scale 3 the board is fitted to 128 and
    // the 3 is ignored.
    return SavePictureFile(PngBytes(size > 0 ? Fitted(board, size) : Enlarged(board, scale)), toolkit, files, picture)
               ? 0
               : 1;
}

}  // namespace kivo
