#pragma once
// The editor window over a program folder of its own, whose Pic folder holds a plain picture of a
// different colour for every tile, so each picture shown can be told apart.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <memory>

#include "FakeSystem.h"
#include "FakeToolkit.h"
#include "FileRead.h"
#include "Form1.h"
#include "LevelFile.h"
#include "Pictures.h"
#include "TempFolder.h"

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

inline QImage Shown(const QAbstractButton* button) {
    return button->icon().pixmap(QSize(kPictureSize, kPictureSize)).toImage().convertToFormat(QImage::Format_RGB32);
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

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void ClickCell(int row, int column) { Click(editor->Cell(row, column)); }
    void ChooseSlot(int slot) { Click(editor->Slot(slot)); }
    QImage CellShows(int row, int column) const { return Shown(editor->Cell(row, column)); }
    QImage SlotShows(int slot) const { return Shown(editor->Slot(slot)); }
    bool SlotEnabled(int slot) const { return editor->Slot(slot)->isEnabled(); }
    bool SlotSelected(int slot) const { return editor->Slot(slot)->isChecked(); }
    QAction* Menu(const char* name) const { return editor->findChild<QAction*>(name); }
};

}  // namespace kivo::testing_support
