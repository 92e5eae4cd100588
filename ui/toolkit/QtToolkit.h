/*
 * Declares the one final implementation of Toolkit for message, input, yes/no and open-file boxes,
 * for the program's folder, title and version, and for ending it; since each method overrides a
 * virtual of that base, callers need only a Toolkit.
 */
#pragma once
// The toolkit services over Qt Widgets.

#include "Toolkit.h"

namespace kivo {

class QtToolkit final : public Toolkit {
public:
    void MsgBox(const std::string& prompt, const std::optional<std::string>& title,
                const std::string& details = {}) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    bool YesNoBox(const std::string& prompt, const std::optional<std::string>& title) override;
    std::optional<std::string> OpenFileBox(const std::string& startFolder) override;
    FoundFolder ProgramFolder() const override;
    std::string AppTitle() const override;
    AppVersion Version() const override;
    void End() override;
};

}  // namespace kivo
