#pragma once
// A push button in picture style: a plain face with the picture centred on it and a raised
// two-pixel edge. While held down the edge sinks and the picture moves by a pixel; a checked
// button stays sunken and gets the pressed face, a light shade of the selection colour, so the
// selected one of a group is found at a glance. It paints every pixel it covers, so a click
// repaints the button alone: not the frame behind it, nor the neighbours it overlaps.

#include <QPixmap>
#include <QPushButton>

namespace kivo {

class PictureButton : public QPushButton {
public:
    explicit PictureButton(QWidget* parent);

    // The picture shown, drawn as it is: it goes into none of Qt's shared caches, which would
    // keep a copy of every picture ever shown. The icon is set to it too.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& Shown();

    QPixmap picture_;
    QPixmap greyed_;  // the disabled look of picture_, made when first needed
};

}  // namespace kivo
