/*
 * Builds a modal dialog on the stack, runs it and returns the user's choice. The take and remove
 * buttons, a double-click and the Delete key all end in the lambda choose, which reads the
 * selection, stores it with its kind and accepts the box. Leaving rejects the box and returns the
 * choice as it was first constructed.
 */
#include "ui/widgets/ListBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "ui/widgets/Activation.h"
#include "ui/widgets/TaskBar.h"

namespace kivo {

namespace {
// Room for a path of some length and the time beside it, and for a dozen rows.
constexpr int kListBoxWidth = 560, kListBoxHeight = 360;

// Delete pressed in the list presses the remove button: the list keeps every other key.
class DeleteKey final : public QObject {
public:
    explicit DeleteKey(std::function<void()> pressed) : pressed_(std::move(pressed)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Delete carries KeypadModifier, so that one is masked out; Shift+Delete or
        // Ctrl+Delete still goes to the list.
        if (key->key() != Qt::Key_Delete || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        pressed_();
        return true;
    }

private:
    std::function<void()> pressed_;
};
}  // namespace

ListChoice RunListBox(QWidget* owner, const std::string& prompt, const std::string& title,
                      const std::vector<ListRow>& rows, const ListButtons& buttons) {
    QDialog box(owner);
    box.setObjectName("ListBox");
    box.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QLabel(QString::fromStdString(prompt));
    text->setObjectName("ListBoxPrompt");
    text->setTextFormat(Qt::PlainText);  // a path such as "<b>" is shown as it is
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* list = new QTreeWidget;
    list->setObjectName("ListBoxRows");
    list->setColumnCount(2);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);  // a thousand rows are laid out at once
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setTextElideMode(Qt::ElideMiddle);
    // The name column takes whatever width the detail leaves; a stretched last section would give
    // the spare room to the detail instead.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->setAccessibleName(QString::fromStdString(title));
    list->setAccessibleDescription(QString::fromStdString(prompt));
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const ListRow& row : rows) {
        auto* item = new QTreeWidgetItem({QString::fromStdString(row.name), QString::fromStdString(row.detail)});
        item->setToolTip(0, item->text(0));
        items << item;
    }
    // Items go in by the order of rows and are never sorted, so an item's top-level index is also
    // its index in rows.
    list->addTopLevelItems(items);
    text->setBuddy(list);
    layout->addWidget(list, 1);

    auto* buttonBox = new QDialogButtonBox;
    QPushButton* take = buttonBox->addButton(QString::fromStdString(buttons.take), QDialogButtonBox::AcceptRole);
    QPushButton* remove = buttonBox->addButton(QString::fromStdString(buttons.remove), QDialogButtonBox::ActionRole);
    QPushButton* leave = buttonBox->addButton(QString::fromStdString(buttons.leave), QDialogButtonBox::RejectRole);
    take->setObjectName("ListBoxTake");
    remove->setObjectName("ListBoxRemove");
    leave->setObjectName("ListBoxLeave");
    // Enter, which the list passes on, clicks the default button, and does nothing while that
    // button is disabled.
    take->setDefault(true);
    layout->addWidget(buttonBox);

    ListChoice choice;
    const auto selected = [list] {
        std::vector<std::size_t> chosen;
        for (QTreeWidgetItem* item : list->selectedItems())
            chosen.push_back(static_cast<std::size_t>(list->indexOfTopLevelItem(item)));
        // selectedItems promises no row order; rows picked as 4 and then 1 are returned as 1, 4.
        std::sort(chosen.begin(), chosen.end());
        return chosen;
    };
    // Three selected rows leave remove enabled and take disabled; no selection disables both.
    const auto enable = [&] {
        const std::size_t count = selected().size();
        take->setEnabled(count == 1);
        remove->setEnabled(count > 0);
    };
    const auto choose = [&](ListChoice::Kind kind) {
        const std::vector<std::size_t> chosen = selected();
        // Delete and a double-click bypass the buttons' enabled state, so the same limits are
        // checked again here; otherwise Delete in an empty list would close the box with nothing
        // chosen.
        if (chosen.empty() || (kind == ListChoice::Kind::Take && chosen.size() != 1)) return;
        choice = {kind, chosen};
        box.accept();
    };
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, &box, enable);
    QObject::connect(take, &QPushButton::clicked, &box, [&] { choose(ListChoice::Kind::Take); });
    QObject::connect(remove, &QPushButton::clicked, &box, [&] { choose(ListChoice::Kind::Remove); });
    QObject::connect(leave, &QPushButton::clicked, &box, &QDialog::reject);
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &box, [&] { choose(ListChoice::Kind::Take); });
    // The filter has no parent and lives on the stack; declared after the box, it is destroyed
    // first, and Qt then drops it from the list.
    DeleteKey deleteKey([&] { choose(ListChoice::Kind::Remove); });
    list->installEventFilter(&deleteKey);

    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
    }
    // With no rows no selection signal comes, so the buttons are set once by hand; both are then
    // off and only leaving is possible.
    enable();
    list->setFocus();
    // The two constants are minimums: a size hint of 600 by 200 opens at 600 by 360.
    box.resize(box.sizeHint().expandedTo(QSize(kListBoxWidth, kListBoxHeight)));
    KeepOffTaskBar(&box);
    RunBox(box);
    return choice;
}

}  // namespace kivo
