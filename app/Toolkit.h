#pragma once
// What the program asks of the windowing toolkit outside its own windows: modal boxes, the
// program's folder, its title and version, and ending it. Standard types only, so commands that
// talk to the user can be run with scripted answers.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/Failure.h"

namespace kivo {

// The reason given when the program's own folder is unknown, followed by the system's.
inline constexpr const char* kNoProgramFolder = "the program's folder cannot be found: ";

// A kind of file a save dialog offers: "Levels" for "*.x"; an empty suffix offers every file.
struct FileType {
    std::string name;
    std::string suffix;  // without the dot
    friend bool operator==(const FileType&, const FileType&) = default;
};

// The answer to a question that may be put aside: Esc or the close box answers neither Yes nor No.
enum class Answer { Yes, No, Dismissed };

// A row of a list box: what it names, and what is shown beside it.
struct ListRow {
    std::string name, detail;
    friend bool operator==(const ListRow&, const ListRow&) = default;
};

// What the user did in a list box: chose a row to act on (Take), rows to remove, or neither (Esc).
struct ListChoice {
    enum class Kind { Take, Remove, Dismissed } kind = Kind::Dismissed;
    std::vector<std::size_t> rows;  // by their place in the list, in that order; one for Take
    friend bool operator==(const ListChoice&, const ListChoice&) = default;
};

struct ListButtons {
    std::string take, remove, leave;
    friend bool operator==(const ListButtons&, const ListButtons&) = default;
};

struct AppVersion {
    int major, minor, revision;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Modal, OK only, no icon. Without a title the box carries the application title. Details, when
    // given, are kept out of the text and shown on request: for what is too long to show at once.
    virtual void MsgBox(const std::string& prompt, const std::optional<std::string>& title = std::nullopt,
                        const std::string& details = {}) = 0;
    // Modal; the confirmed text, or empty text when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // Modal, Yes and No, no icon; true for Yes. Closing the box answers No. Without a title the box
    // carries the application title.
    virtual bool YesNoBox(const std::string& prompt, const std::optional<std::string>& title = std::nullopt) = 0;
    // Modal, Yes and No, no icon, Yes the default button: for a question whose No loses something,
    // so that Enter keeps it. Esc and the close box dismiss the box, answering neither.
    virtual Answer Ask(const std::string& prompt, const std::string& title) = 0;
    // Modal, the rows in the order given with the first selected, and three buttons, labelled with
    // "&" before the letter that presses them: `take`, the default, acts on the one row selected;
    // `remove` on every row selected; `leave` leaves them all, as Esc and the close box do.
    virtual ListChoice ListBox(const std::string& prompt, const std::string& title, const std::vector<ListRow>& rows,
                               const ListButtons& buttons) = 0;
    // The system's dialog for choosing a file to open, showing every file and starting in the
    // folder; the chosen path, or nothing when cancelled. Paths are UTF-8 on every system.
    virtual std::optional<std::string> OpenFileBox(const std::string& startFolder) = 0;
    // The system's dialog for choosing where to save, with the title, starting in the folder with
    // the file name filled in, offering the types in order with the first that fits the name chosen
    // (its suffix, or every file). A name typed without an extension gets the chosen type's suffix;
    // the dialog itself asks before an existing file is replaced. The chosen path, or nothing when
    // cancelled (RealToolkit.SaveFileBoxAddsTheChosenTypesSuffixAndAsksBeforeReplacing).
    virtual std::optional<std::string> SaveFileBox(const std::string& title, const std::string& startFolder,
                                                   const std::string& fileName, const std::vector<FileType>& types) = 0;
    // The folder of the program file, as the system's bytes and without a final separator, or why
    // it cannot be found.
    virtual Result<std::string> ProgramFolder() const = 0;
    // Where Save to Disk writes and the file dialogs first start, made when missing: the program's
    // folder, or a folder of the user's for an installed program. A failure names the folder when
    // it is known.
    virtual Result<std::string> LevelFolder() = 0;
    virtual std::string AppTitle() const = 0;
    virtual AppVersion Version() const = 0;
    // Stops the program at once.
    virtual void End() = 0;
};

}  // namespace kivo
