#pragma once
// The toolkit services over Qt Widgets.

#include <QPointer>
#include <QWidget>

#include "app/Toolkit.h"

namespace kivo {

class QtToolkit final : public Toolkit {
public:
    void MsgBox(const std::string& prompt, const std::optional<std::string>& title,
                const std::string& details = {}) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    bool YesNoBox(const std::string& prompt, const std::optional<std::string>& title) override;
    Answer Ask(const std::string& prompt, const std::string& title) override;
    ListChoice ListBox(const std::string& prompt, const std::string& title, const std::vector<ListRow>& rows,
                       const ListButtons& buttons) override;
    std::optional<std::string> OpenFileBox(const std::string& startFolder) override;
    std::optional<std::string> SaveFileBox(const std::string& title, const std::string& startFolder,
                                           const std::string& fileName, const std::vector<FileType>& types) override;
    Result<std::string> ProgramFolder() const override;
    Result<std::string> LevelFolder() override;
    std::string AppTitle() const override;
    AppVersion Version() const override;
    void End() override;

    // The window the boxes belong to when none of the program's windows is active: each box
    // opens over the active window, or else this one, stays above it and has no task-bar entry.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    QWidget* BoxOwner() const;

private:
    QPointer<QWidget> mainWindow_;
};

}  // namespace kivo
