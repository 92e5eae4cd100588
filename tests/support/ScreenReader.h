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
        Platform()->setActive(true);
        previous_ = QAccessible::installUpdateHandler(&Hear);
    }
    ~ListeningReader() {
        QAccessible::installUpdateHandler(previous_);
        Platform()->setActive(false);
        Heard().clear();
    }
    ListeningReader(const ListeningReader&) = delete;
    ListeningReader& operator=(const ListeningReader&) = delete;

    // The focus events since the last call, in their order.
    static std::vector<FocusHeard> TakeFocus() {
        QCoreApplication::processEvents();  // what is told once the event in hand is handled
        return std::exchange(Heard(), {});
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
    static void Hear(QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus)
            Heard().push_back({event->object(), event->child(), event->accessibleInterface()});
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace kivo::testing_support
