#include "ui/LevelPicture.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

#include "app/SaveCommands.h"
#include "platform/NativeSystem.h"
#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "ui/Form1.h"
#include "ui/widgets/PngPicture.h"
#include "ui/widgets/QtToolkit.h"

namespace kivo {

namespace {

// The toolkit of a run without windows: a box's message becomes a line on standard error, and
// nothing is ever answered. The program's folder, title and version are the editor's own.
class LineToolkit final : public Toolkit {
public:
    void MsgBox(const std::string& prompt, const std::optional<std::string>&, const std::string& details) override {
        std::fprintf(stderr, "KIVO: %s\n", (details.empty() ? prompt : details).c_str());
        told_ = true;
    }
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
    Result<std::string> ProgramFolder() const override { return program_.ProgramFolder(); }
    Result<std::string> LevelFolder() override { return program_.LevelFolder(); }
    std::string AppTitle() const override { return program_.AppTitle(); }
    AppVersion Version() const override { return program_.Version(); }
    void End() override {}

    bool Told() const { return told_; }

private:
    QtToolkit program_;
    bool told_ = false;
};

}  // namespace

namespace {
QtMessageHandler gQtsHandler = nullptr;

void WithoutRuntimeFolderWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: "))) return;
    gQtsHandler(type, context, message);
}
}  // namespace

void KeepRuntimeFolderWarningsOff() { gQtsHandler = qInstallMessageHandler(WithoutRuntimeFolderWarnings); }

int WriteLevelPicture(const std::string& level, const std::string& picture, int scale, int size) {
    LineToolkit toolkit;
    SaveFileSystem files;
    SmallFileReader reader;
    const auto system = MakeNativeSystemServices();
    Form1 editor(toolkit, files, reader, *system);
    editor.ensurePolished();  // the board's colours as a shown window has them
    editor.OpenFile(level);
    if (toolkit.Told()) return 1;
    const QImage board = editor.Board()->Snapshot();
    return SavePictureFile(PngBytes(size > 0 ? Fitted(board, size) : Enlarged(board, scale)), toolkit, files, picture)
               ? 0
               : 1;
}

}  // namespace kivo
