#include "ui/widgets/TileFrames.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <cmath>
#include <functional>

#include "model/Palette.h"
#include "ui/widgets/Geometry.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/TileBoard.h"
#include "ui/widgets/TilePalette.h"

namespace kivo {

namespace {
// A group box whose look is drawn once into a picture and kept while its size, colours, state and
// style stay, so that a repaint (a box closing over it, a cell changed beside it) is one copy. The
// picture holds the window's background under the frame, as the screen shows it. The first paint
// draws it where it stands, as a plain group box does: a frame that is never painted again keeps
// no picture, and the start of the program pays neither its memory nor its copy. At a scale that
// is not a whole number, where a copy would fall between device pixels, it is drawn where it
// stands at every paint.
//
// It is drawn in bands of a few dozen device pixel rows, and only the bands that meet the title
// draw it: Qt's raster painter splits a fill of more than 96 spans (rows, or pieces of rows beside
// a child) across the global thread pool, which it starts on first use and waits for; for the
// frame of a group box that is the only such fill at start-up, and starting and waking those
// threads costs more than the drawing, on a busy machine many times more. The pixels are the same
// as drawn whole.
class KeptGroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    // QGroupBox builds its style option for every event it is given, and of the key events acts
    // only on Space and Select (pressed or released, not repeated): it takes them, checkable or
    // not. The keys the board leaves (Ctrl, Ctrl+Z and its shortcut query at every undo) pass up
    // through the frame, so every other key event goes where QGroupBox would send it after that
    // work, to QWidget's own handling.
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride: {
                const auto* key = static_cast<QKeyEvent*>(event);
                const bool taken = event->type() != QEvent::ShortcutOverride && !key->isAutoRepeat() &&
                                   (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select);
                if (!taken) return QWidget::event(event);
                break;
            }
            default: break;
        }
        return QGroupBox::event(event);
    }

    void paintEvent(QPaintEvent* event) override {
        const qreal scale = devicePixelRatioF();
        if (scale != static_cast<int>(scale) || !painted_) {
            painted_ = true;
            QStylePainter painter(this);
            PaintInBands(painter, event->region());
            return;
        }
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const Look look{
            size(),  scale,      option.palette.cacheKey(), option.palette.currentColorGroup(), int(option.state),
            style(), option.text};
        if (!(look == look_) || kept_.isNull()) {
            kept_ = Draw(scale);
            look_ = look;
        }
        // The copy too goes in bands: beside the board it has two spans a row.
        QPainter painter(this);
        ForEachBand(event->region(), scale, [&](const QRegion& band) {
            painter.setClipRegion(band);
            const QRect area = band.boundingRect();
            painter.drawImage(area, kept_, QRectF(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale));
        });
    }

private:
    struct Look {
        QSize size;
        qreal scale = 0;
        qint64 colours = 0;
        int group = 0;
        int state = 0;
        const QStyle* style = nullptr;
        QString title;
        bool operator==(const Look&) const = default;
    };

    // The frame over the background the window paints beneath it, with the painter's pen, brush
    // and font set up from this widget as for a paint event. What an opaque child (the board)
    // covers is left out, as Qt leaves it out of a paint: the child paints every pixel there.
    QImage Draw(qreal scale) {
        QImage picture(size() * scale, QImage::Format_RGB32);
        picture.setDevicePixelRatio(scale);
        QRegion uncovered(rect());
        for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->testAttribute(Qt::WA_OpaquePaintEvent) && !child->isHidden()) uncovered -= child->geometry();
        QStylePainter painter(&picture, this);
        const QWidget* under = window();
        painter.setBrushOrigin(-mapTo(under, QPoint(0, 0)));
        PaintInBands(painter, uncovered, under->palette().brush(under->backgroundRole()));
        painter.end();
        return picture;
    }

    // Bands of at most 95 spans of device pixels, below the 96 that Qt splits (a span being a row's
    // piece of `area`: two beside a child left out, one elsewhere), each over `background` when one
    // is given.
    void PaintInBands(QStylePainter& painter, const QRegion& area, const QBrush& background = Qt::NoBrush) {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The title's text stays in the option, where styles measure the frame from it.
        QStyleOptionGroupBox untitled = option;
        untitled.subControls &= ~(QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox);
        const QRect title =
            style()
                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this)
                .united(style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this));
        ForEachBand(area, devicePixelRatioF(), [&](const QRegion& band) {
            painter.setClipRegion(band);
            if (background.style() != Qt::NoBrush) painter.fillRect(band.boundingRect(), background);
            painter.drawComplexControl(QStyle::CC_GroupBox, band.intersects(title) ? option : untitled);
        });
    }

    // The parts of `area` in turn, each of whole rows and at most 95 spans of device pixels.
    static void ForEachBand(const QRegion& area, qreal scale, const std::function<void(const QRegion&)>& paint) {
        const auto spansAt = [&area, scale](int y) {
            int pieces = 0;
            for (const QRect& piece : area)
                if (piece.top() <= y && y <= piece.bottom()) ++pieces;
            return static_cast<int>(std::ceil(pieces * scale));
        };
        const QRect bounds = area.boundingRect();
        for (int top = bounds.top(); top <= bounds.bottom();) {
            int bottom = top, spans = spansAt(top);
            while (bottom < bounds.bottom() && spans + spansAt(bottom + 1) <= kBandSpans) spans += spansAt(++bottom);
            const QRegion band = area & QRect(bounds.left(), top, bounds.width(), bottom - top + 1);
            if (!band.isEmpty()) paint(band);
            top = bottom + 1;
        }
    }

    static constexpr int kBandSpans = 95;

    bool painted_ = false;
    Look look_;
    QImage kept_;
};
}  // namespace

TileBoard* BuildBoard(QWidget* client, const QPixmap& picture, std::string_view pictureName) {
    auto* frame = new KeptGroupBox(QStringLiteral("Board"), client);
    frame->setObjectName("Frame2");
    frame->setGeometry(TwipsRect(120, 120, 6735, 4695));
    auto* board = new TileBoard(frame, picture, pictureName);
    board->setObjectName("Board");
    board->move(TwipsPoint(120, 240));
    return board;
}

TilePalette* BuildPalette(QWidget* client, QPoint frameTwips) {
    auto* frame = new KeptGroupBox(QStringLiteral("Tiles"), client);
    frame->setObjectName("Frame1");
    frame->setGeometry(TwipsRect(frameTwips.x(), frameTwips.y(), 1095, 4095));
    auto* palette = new TilePalette(frame, Palette());
    palette->setObjectName("Tile");
    palette->move(TwipsPoint(120, 240));
    return palette;
}

void ShowBuiltInPictures(TilePalette* palette) {
    for (int slot = 0; slot < kSlotCount; ++slot) palette->SetPicture(slot, BuiltInPicture(SlotInfo(slot).picture));
}

}  // namespace kivo
