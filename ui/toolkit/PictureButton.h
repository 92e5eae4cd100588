#pragma once
// A push button in picture style: a plain face with the picture centred on it and a raised edge
// that sinks while the button is held down or checked. It paints every pixel it covers, so a
// click repaints the button alone: not the frame behind it, nor the neighbours it overlaps.

#include <QPixmap>
#include <QPushButton>

namespace kivo {

class PictureButton : public QPushButton {
public:
    explicit PictureButton(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture as last drawn, kept until the icon changes: asking the icon for it at every
    // paint costs more than the rest of the paint together.
    QPixmap Picture();
    qint64 pictureKey_ = 0;
    QPixmap picture_;
};

}  // namespace kivo
