#pragma once
// The editor window over a program folder of its own, whose Pic folder holds a plain picture of a
// different colour for every tile, so each picture shown can be told apart.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <optional>

#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "tests/support/FakeSystem.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/TempFolder.h"
#include "ui/Form1.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/TileBoard.h"
#include "ui/widgets/TilePalette.h"

namespace kivo::testing_support {

inline QImage Plain(QRgb colour) {
    QImage image(kPictureSize, kPictureSize, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The colour of a tile's file picture in the fixture's Pic folder.
inline QRgb FileColour(std::string_view picture) {
    const auto index = static_cast<int>(SlotOf([&] {
                                            for (const TileInfo& tile : kCatalogue)
                                                if (tile.picture == picture) return tile.code;
                                            return -1;
                                        }())
                                            .value());
    return qRgb(20 + 13 * index, 200 - 11 * index, 60 + 9 * index);
}

// What a cell holding the code shows: its tile's picture file, in the colour the fixture wrote it.
inline QImage FilePicture(TileCode code) { return Plain(FileColour(PictureName(code).value())); }

inline QImage Shown(const QPixmap& picture) { return picture.toImage().convertToFormat(QImage::Format_RGB32); }

// A mouse click on a cell of a board or a slot of a palette, at its middle, as a user clicks.
inline void ClickCellOf(TileBoard* board, Cell cell) {
    QTest::mouseClick(board, Qt::LeftButton, {}, board->CellRect(cell).center());
}
inline void ClickSlotOf(TilePalette* palette, int slot) {
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->SlotRect(slot).center());
}

// The cell or slot with the keyboard focus, if the focus is on that board or palette.
inline std::optional<Cell> FocusedCell(const TileBoard* board) {
    return QApplication::focusWidget() == board ? std::optional<Cell>(board->Current()) : std::nullopt;
}
inline std::optional<int> FocusedSlot(const TilePalette* palette) {
    return QApplication::focusWidget() == palette ? std::optional<int>(palette->Current()) : std::nullopt;
}

// What a screen reader finds for a cell or a slot; a slot by where it stands on the screen.
inline QAccessibleInterface* AccessibleCell(TileBoard* board, Cell cell) {
    return QAccessible::queryAccessibleInterface(board)->child(TileBoard::IndexOf(cell));
}
inline QAccessibleInterface* AccessibleSlot(TilePalette* palette, int slot) {
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(palette);
    const QRect place(palette->mapToGlobal(palette->SlotRect(slot).topLeft()), palette->SlotRect(slot).size());
    for (int index = 0; index < items->childCount(); ++index)
        if (items->child(index)->rect() == place) return items->child(index);
    return nullptr;
}

// A loaded window found by its object name, or null when none is loaded.
inline QWidget* PageNamed(WindowSet& windows, const QString& objectName) {
    for (const WindowName name : kWindowNames)
        if (ObjectNameOf(name) == objectName) return windows.Find(name);
    return nullptr;
}

inline QImage BuiltIn(std::string_view picture) {
    return BuiltInPicture(picture).toImage().convertToFormat(QImage::Format_RGB32);
}

class EditorFixture : public testing::Test {
protected:
    TempFolder folder;
    FakeToolkit toolkit{folder.Str()};
    SaveFileSystem files;
    SmallFileReader reader;
    FakeSystem system;
    std::unique_ptr<Form1> editor;

    std::filesystem::path PicturePath(std::string_view picture) const {
        return folder.Path() / "Pic" / (std::string(picture) + ".BMP");
    }
    void WritePicture(std::string_view picture, QRgb colour) const {
        ASSERT_TRUE(Plain(colour)
                        .convertToFormat(QImage::Format_RGB888)
                        .save(QString::fromStdString(PicturePath(picture).string()), "BMP"));
    }
    void WriteAllPictures() const {
        std::filesystem::create_directories(folder.Path() / "Pic");
        for (const TileInfo& tile : kCatalogue) WritePicture(tile.picture, FileColour(tile.picture));
    }
    void Start() {
        editor = std::make_unique<Form1>(toolkit, files, reader, system);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    void SetUp() override { WriteAllPictures(); }
    void TearDown() override {
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void ClickCell(int row, int column) { ClickCellOf(editor->Board(), {row, column}); }
    void ChooseSlot(int slot) { ClickSlotOf(editor->PaletteWidget(), slot); }
    QImage CellShows(int row, int column) const { return Shown(editor->Board()->Picture({row, column})); }
    QImage SlotShows(int slot) const { return Shown(editor->PaletteWidget()->Picture(slot)); }
    bool SlotEnabled(int slot) const { return editor->PaletteWidget()->IsEnabled(slot); }
    bool SlotSelected(int slot) const { return editor->PaletteWidget()->IsSelected(slot); }
    QAction* Menu(const char* name) const { return editor->findChild<QAction*>(name); }
};

}  // namespace kivo::testing_support
