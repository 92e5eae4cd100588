#pragma once
// The keyboard inside a grid of buttons that is one Tab stop of its window: the arrow keys move
// the focus by row and column to the next enabled button that way and stop at the edges, and Tab
// or Shift+Tab leaves the grid through `leave`. Space is the buttons' own: a click.

#include <QAbstractButton>
#include <functional>
#include <vector>

namespace kivo {

class GridKeys final : public QObject {
public:
    // Rows top to bottom, columns left to right; null where the grid has no button.
    using Rows = std::vector<std::vector<QAbstractButton*>>;
    // Which button Tab comes back to: the one that had the focus last, or the checked one.
    enum class Entry { LastFocused, Checked };

    GridKeys(QObject* parent, Rows rows, Entry entry, QAbstractButton* first, std::function<void()> leave);

    // Gives the focus to the button that the grid is entered at.
    void Enter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only this button of the grid takes the focus from Qt's own Tab chain.
    void SetTabStop(QAbstractButton* button);
    void Move(QAbstractButton* from, int rowStep, int columnStep);

    Rows rows_;
    Entry entry_;
    QAbstractButton* stop_ = nullptr;
    std::function<void()> leave_;
};

}  // namespace kivo
