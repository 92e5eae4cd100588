#pragma once
// Tile pictures: the files in Pic/ beside the program, looked at every step of the editor and read
// again when changed,
// and the built-in copies of the same pictures that windows show before (or instead of) a file.

#include <QPixmap>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/Failure.h"

#include "model/PicturePaths.h"
#include "platform/SmallFileReader.h"

namespace kivo {

inline constexpr int kPictureSize = 20;

// The built-in picture of a tile; the blank one is plain white.
QPixmap BuiltInPicture(std::string_view pictureName);

// The pictures last decoded from the tile files, one a file, each with the bytes it came from and
// the file's identity when they were read.
class DecodedPictures {
public:
    // The picture last decoded from the file at `path` (or why it gave none), when one look at the
    // file shows it unchanged since it was read: the same identity, and times old enough at the read
    // that any change since shows in them. Else none, and the file is to be read again.
    std::optional<Result<QPixmap>> Unchanged(const std::string& path) const;

    // The picture in these bytes of the file at `path`, decoded again only when they differ from
    // the bytes of the last call for that path: the same bytes give the very same picture. The
    // failure names the path and the reason when the bytes hold no picture or one far larger than
    // a tile. The identity is kept with it, that of the file these bytes were read from, and when
    // (SystemClockNow before the read).
    Result<QPixmap> Decode(const std::string& path, const std::string& bytes, const FileIdentity& identity,
                           std::int64_t readAt);

    // The file could not be read: whatever comes at its path is read before it is shown.
    void Unread(const std::string& path);

private:
    struct Decoded {
        std::string bytes;
        QPixmap picture;
        std::string reason;    // why the picture is null
        bool settled = false;  // the identity shows any change since the read
        FileIdentity identity;
    };
    static Result<QPixmap> Picture(const std::string& path, const Decoded& decoded);
    std::map<std::string, Decoded, std::less<>> byPath_;
};

// The pictures of one step (a click, a stroke from its press to its release, a fill, an Open, the
// start): each file is looked at once, at its first use in the step, read again only when it
// changed since its last read, and its picture is shared by every cell that shows it, so each cell
// shows what its file holds at that step. A picture that cannot be
// read is reported at every use, one line for each cell or slot that shows the built-in picture
// instead.
class StepPictures {
public:
    StepPictures(const PicturePaths& paths, DecodedPictures& decoded) : paths_(paths), decoded_(decoded) {}
    StepPictures(const StepPictures&) = delete;
    StepPictures& operator=(const StepPictures&) = delete;
    // Valid while the step lasts.
    const QPixmap& Get(std::string_view pictureName);

private:
    struct Read {
        std::string name;
        QPixmap picture;
        std::string refusal;  // the line to report, empty when the file was read
    };
    const PicturePaths& paths_;
    DecodedPictures& decoded_;
    // A step shows a few pictures, found fastest in a short list; a deque keeps the pictures given
    // out where they are as it grows.
    std::deque<Read> read_;
    // The picture asked for last: the cells of a batch mostly show the same one in a row.
    Read* last_ = nullptr;
};

}  // namespace kivo
