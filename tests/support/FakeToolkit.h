#pragma once
// A toolkit whose modal boxes are answered from a script and recorded, for tests.

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Toolkit.h"

namespace kivo::testing_support {

struct Box {
    // "msg", "input", "yesno", "ask", "list", "open" (whose default text is the start folder) or "save"
    // (whose prompt is the file name offered and default text the start folder)
    std::string kind;
    std::string prompt;
    std::optional<std::string> title;
    std::string defaultText;
    friend bool operator==(const Box&, const Box&) = default;
    friend void PrintTo(const Box& box, std::ostream* out) {
        *out << box.kind << " \"" << box.title.value_or("(no title)") << "\": \"" << box.prompt << "\" ["
             << box.defaultText << "]";
    }
};

class FakeToolkit final : public Toolkit {
public:
    explicit FakeToolkit(std::string folder = "/nowhere") : folder_(std::move(folder)) {}

    void MsgBox(const std::string& prompt, const std::optional<std::string>& title,
                const std::string& detailText = {}) override {
        boxes.push_back({"msg", prompt, title, ""});
        details.push_back(detailText);
    }
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override {
        boxes.push_back({"input", prompt, title, defaultText});
        if (answers.empty()) return "";  // as if cancelled
        std::string answer = answers.front();
        answers.pop_front();
        return answer == kConfirmHint ? defaultText : answer;
    }
    bool YesNoBox(const std::string& prompt, const std::optional<std::string>& title) override {
        boxes.push_back({"yesno", prompt, title, ""});
        if (yesNoAnswers.empty()) return false;  // as if closed
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    Answer Ask(const std::string& prompt, const std::string& title) override {
        boxes.push_back({"ask", prompt, title, ""});
        if (askAnswers.empty()) return Answer::Dismissed;  // as if closed
        const Answer answer = askAnswers.front();
        askAnswers.pop_front();
        return answer;
    }
    // Recorded as a box whose default text is the buttons' labels, with its rows beside it.
    ListChoice ListBox(const std::string& prompt, const std::string& title, const std::vector<ListRow>& rows,
                       const ListButtons& buttons) override {
        boxes.push_back({"list", prompt, title, buttons.take + "|" + buttons.remove + "|" + buttons.leave});
        listRows.push_back(rows);
        if (beforeListAnswer) beforeListAnswer();
        if (listAnswers.empty()) return {};  // as if dismissed
        const ListChoice answer = listAnswers.front();
        listAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> OpenFileBox(const std::string& startFolder) override {
        boxes.push_back({"open", "", std::nullopt, startFolder});
        if (openAnswers.empty()) return std::nullopt;  // as if cancelled
        std::optional<std::string> path = openAnswers.front();
        openAnswers.pop_front();
        return path;
    }
    std::optional<std::string> SaveFileBox(const std::string& title, const std::string& startFolder,
                                           const std::string& fileName, const std::vector<FileType>& types) override {
        boxes.push_back({"save", fileName, title, startFolder});
        saveTypes.push_back(types);
        if (saveAnswers.empty()) return std::nullopt;  // as if cancelled
        std::optional<std::string> path = saveAnswers.front();
        saveAnswers.pop_front();
        return path;
    }
    Result<std::string> ProgramFolder() const override {
        if (!folderReason.empty()) return Failure{{}, folderReason};
        return folder_;
    }
    // The program's folder, as a portable program has it, unless the test names another.
    Result<std::string> LevelFolder() override {
        if (levelFolder) return *levelFolder;
        const Result<std::string> program = ProgramFolder();
        if (!program) return Failure{{}, kNoProgramFolder + program.Error().reason};
        return *program;
    }
    std::string AppTitle() const override { return title; }
    AppVersion Version() const override { return version; }
    void End() override { ++ends; }

    // An answer that confirms whatever the input box showed.
    static constexpr const char* kConfirmHint = "\x01confirm";

    std::string folderReason;                        // when set, the program's folder is not found, for this reason
    std::optional<Result<std::string>> levelFolder;  // when set, the level folder, or why there is none
    std::string title = "KIVO";
    AppVersion version{1, 0, 0};
    std::deque<std::string> answers;                     // of the input boxes
    std::deque<bool> yesNoAnswers;                       // of the Yes/No boxes, true for Yes
    std::deque<Answer> askAnswers;                       // of the questions that may be dismissed
    std::deque<ListChoice> listAnswers;                  // of the list boxes
    std::vector<std::vector<ListRow>> listRows;          // the rows each list box showed
    std::function<void()> beforeListAnswer;              // what happens while each list box is open
    std::deque<std::optional<std::string>> openAnswers;  // of the open dialogs
    std::deque<std::optional<std::string>> saveAnswers;  // of the save dialogs
    std::vector<std::vector<FileType>> saveTypes;        // the types each save dialog offered
    std::vector<Box> boxes;
    std::vector<std::string> details;  // of each message box in turn, empty when it had none
    int ends = 0;

private:
    std::string folder_;
};

}  // namespace kivo::testing_support
