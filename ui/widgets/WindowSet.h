#pragma once
// The program's windows by name: each is loaded at most once, built afresh by every load,
// shown modeless, and destroyed when unloaded or closed. When the last of them closes the
// program ends.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "ui/widgets/WindowName.h"

namespace kivo {

class WindowSet final : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    explicit WindowSet(std::function<void()> lastWindowClosed) : lastWindowClosed_(std::move(lastWindowClosed)) {}
    ~WindowSet() override;

    void Register(WindowName name, Factory factory) { factories_[name] = std::move(factory); }
    // The main window counts for the last-window rule but is never unloaded here.
    void Adopt(QWidget* mainWindow);

    QWidget* Load(WindowName name);  // does nothing for a loaded window
    void Show(WindowName name);      // loads it first if needed
    void Unload(WindowName name);
    void UnloadAll();  // every window but the main one, without ending the program
    QWidget* Find(WindowName name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> lastWindowClosed_;
    std::map<WindowName, Factory> factories_;
    std::map<WindowName, QPointer<QWidget>> loaded_;
    QPointer<QWidget> main_;
    bool unloadingAll_ = false;
};

}  // namespace kivo
