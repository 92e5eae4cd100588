#include "ui/widgets/MenuBarPitch.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include "ui/widgets/Geometry.h"

namespace kivo {

namespace {

// The application's style with fixed-width menu-bar cells and no space between them; every style
// draws a title centred in its cell.
class PitchStyle final : public QProxyStyle {
public:
    PitchStyle(int firstLeft, int pitch)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), firstLeft_(firstLeft), pitch_(pitch) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_MenuBarItemSpacing) return 0;
        if (metric == PM_MenuBarHMargin)
            return firstLeft_ - QProxyStyle::pixelMetric(PM_MenuBarPanelWidth, option, widget);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem) result.setWidth(pitch_);
        return result;
    }

private:
    int firstLeft_, pitch_;
};

}  // namespace

void LayTitlesOnPitch(QMenuBar* bar, int firstCentreTwips, int pitchTwips) {
    auto* style = new PitchStyle(Px(firstCentreTwips - pitchTwips / 2), Px(pitchTwips));
    // Owned by the window: destroyed after the bar and its menus, which use it to the end.
    style->setParent(bar->window());
    bar->setStyle(style);
}

}  // namespace kivo
