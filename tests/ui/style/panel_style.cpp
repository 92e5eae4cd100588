// A style with a panel of 8 pixels round the menu bar, offered to QStyleFactory under the key
// "KivoPanel" by a plugin linked into the test (Q_IMPORT_PLUGIN(PanelStylePlugin)): the styles
// that come with Qt draw no panel there, so a layout that forgets it looks right under them.
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStylePlugin>

namespace {

class PanelStyle final : public QProxyStyle {
public:
    PanelStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return metric == PM_MenuBarPanelWidth ? 8 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

class PanelStylePlugin final : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "panel_style.json")
public:
    QStyle* create(const QString& key) override {
        return key.compare(QLatin1String("KivoPanel"), Qt::CaseInsensitive) == 0 ? new PanelStyle : nullptr;
    }
};

#include "panel_style.moc"
