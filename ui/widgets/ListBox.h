#pragma once
// The toolkit's list box: a question over rows to choose from, one to act on or several to remove.

#include <QWidget>

#include "app/Toolkit.h"

namespace kivo {

// Modal over the owner: the prompt, the rows in two columns (the name, elided in the middle with
// the whole of it as the row's tip, and the detail), the first row selected and the keyboard in
// the list. Enter or a double-click presses the take button, Delete the remove button, Esc leaves
// them all. The take button acts only with one row selected, the remove button with any.
ListChoice RunListBox(QWidget* owner, const std::string& prompt, const std::string& title,
                      const std::vector<ListRow>& rows, const ListButtons& buttons);

}  // namespace kivo
