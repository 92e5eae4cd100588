#pragma once
// The About box: the editor's name, version and description, and a button that starts the
// system information tool. It is owned by the editor, so it stays above it, and keeps its own
// place on the screen.

#include <QIcon>
#include <QImage>
#include <QWidget>

#include "ui/icon/IconPicture.h"

namespace kivo {

class SystemServices;
class Toolkit;
class WindowSet;

class frmAbout final : public QWidget {
    Q_OBJECT
public:
    frmAbout(WindowSet& windows, Toolkit& toolkit, SystemServices& system, QWidget* editor);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load(Toolkit& toolkit);

    WindowSet& windows_;
};

// The program's icon for its windows: the About box's icon at the sizes of kivo.exe's icon
// resource (16, 32 and 256), so every system shows the same pixels; drawn at build time. Only the
// sizes up to `largest` pixels.
QIcon ProgramIcon(int largest = 256);

}  // namespace kivo
