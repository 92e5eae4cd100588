#include "LevelFile.h"

#include <QSaveFile>

namespace kivo {

namespace {

// The text is gathered in memory and written in one go on Close. The file is opened unbuffered:
// through Qt's write buffer a short write (a full disk, a file-size limit) went unnoticed and the
// truncated file was committed as if whole.
class LevelFile final : public TextFile {
public:
    explicit LevelFile(const std::string& path) : path_(path), file_(QString::fromStdString(path)) {
        // Never write in place: a failed save must leave the earlier file whole. A stream that is
        // never closed leaves no file either, since QSaveFile drops its temporary file.
        file_.setDirectWriteFallback(false);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail();
    }

    void write(std::string_view text) override { text_.write(text); }
    void Writeline(std::string_view text) override { text_.Writeline(text); }
    void WriteBlankLines(int count) override { text_.WriteBlankLines(count); }

    void Close() override {
        const std::string& bytes = text_.Text();
        for (std::size_t done = 0; done < bytes.size();) {
            // A short write is retried, so that the second attempt reports the system's reason.
            const qint64 written = file_.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
            if (written <= 0) Fail();
            done += static_cast<std::size_t>(written);
        }
        if (!file_.commit()) Fail();
    }

private:
    [[noreturn]] void Fail() {
        const std::string reason = file_.errorString().toStdString();
        file_.cancelWriting();
        throw FileError("\"" + path_ + "\": " + reason);
    }

    std::string path_;
    QSaveFile file_;
    MemoryText text_;
};

}  // namespace

std::unique_ptr<TextFile> SaveFileSystem::CreateTextFile(const std::string& path) {
    return std::make_unique<LevelFile>(path);
}

}  // namespace kivo
