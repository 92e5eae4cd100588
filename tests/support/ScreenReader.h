#pragma once
// A screen reader as Qt's accessibility sees one: while it listens, Qt's platform says a reader is
// active (as the Linux bridge says once AT-SPI asks, and Windows once a client asks), so widgets
// and Qt itself send their events, and every event comes here as it would go to the reader.
// Headless runs have no reader of their own: the platform's flag is set through Qt's platform
// interface.

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QString>
#include <utility>
#include <vector>

namespace kivo::testing_support {

// What the reader was told of the focus: the object and, for an item inside it, the item's index
// (-1 for the object itself), and the interface the event names.
struct FocusHeard {
    QObject* object;
    int child;
    QAccessibleInterface* item;
};

class ListeningReader {
public:
    ListeningReader() {
        Heard().clear();
        Descriptions().clear();
        Platform()->setActive(true);
        previous_ = QAccessible::installUpdateHandler(&Hear);
    }
    ~ListeningReader() {
        QAccessible::installUpdateHandler(previous_);
        Platform()->setActive(false);
        Heard().clear();
        Descriptions().clear();
    }
    ListeningReader(const ListeningReader&) = delete;
    ListeningReader& operator=(const ListeningReader&) = delete;

    // The focus events since the last call, in their order.
    static std::vector<FocusHeard> TakeFocus() {
        QCoreApplication::processEvents();  // what is told once the event in hand is handled
        return std::exchange(Heard(), {});
    }
    // The descriptions the reader was told changed since the last call, with what each says now:
    // a reader speaks the new description of the item it is on.
    static std::vector<std::pair<QAccessibleInterface*, QString>> TakeDescriptions() {
        QCoreApplication::processEvents();
        return std::exchange(Descriptions(), {});
    }
    // The last of them: where the reader's focus is now. Null when it was told nothing.
    static QAccessibleInterface* FocusNow() {
        const std::vector<FocusHeard> heard = TakeFocus();
        return heard.empty() ? nullptr : heard.back().item;
    }

private:
    static QPlatformAccessibility* Platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }
    static std::vector<FocusHeard>& Heard() {
        static std::vector<FocusHeard> heard;
        return heard;
    }
    static std::vector<std::pair<QAccessibleInterface*, QString>>& Descriptions() {
        static std::vector<std::pair<QAccessibleInterface*, QString>> told;
        return told;
    }
    static void Hear(QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus)
            Heard().push_back({event->object(), event->child(), event->accessibleInterface()});
        if (event->type() == QAccessible::DescriptionChanged) {
            QAccessibleInterface* item = event->accessibleInterface();
            Descriptions().emplace_back(item, item->text(QAccessible::Description));
        }
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace kivo::testing_support
