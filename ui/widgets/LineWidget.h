#pragma once
// A straight line between two points of a window's client area, as a control of its own.

#include <QColor>
#include <QWidget>

namespace kivo {

class LineWidget final : public QWidget {
    Q_OBJECT
public:
    // The end points are in twips in the parent's coordinates.
    LineWidget(QWidget* parent, const QString& name, QPoint fromTwips, QPoint toTwips, QColor colour = Qt::black,
               int width = 1);

    QPoint From() const { return from_; }  // in the parent's pixels
    QPoint To() const { return to_; }
    QColor Colour() const { return colour_; }
    int Width() const { return width_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint from_, to_;
    QColor colour_;
    int width_;
};

}  // namespace kivo
