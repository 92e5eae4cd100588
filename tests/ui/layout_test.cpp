// The fixed layouts through the real windows: every text inside its box in the one built-in
// font, the menu titles over the arrows that point at them, the About box's etched rule, and where
// the windows open. The suite runs at 96 DPI and scaled by 1.5 and by 2.
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QtPlugin>

#include "tests/support/EditorFixture.h"
#ifdef _WIN32
#include "tests/support/DocumentsFolder.h"
#include "tests/support/WindowsTools.h"
#endif
#include "ui/widgets/AppFont.h"
#include "ui/widgets/Geometry.h"
#include "ui/widgets/LineWidget.h"
#include "ui/widgets/WindowName.h"

Q_IMPORT_PLUGIN(PanelStylePlugin)

using namespace kivo;
using namespace kivo::testing_support;

namespace {

class Layout : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
        for (WindowName name : kWindowNames) editor->Windows().Show(name);
        for (const char* name : kWindows) ASSERT_TRUE(QTest::qWaitForWindowExposed(Window(name))) << name;
    }
    // A window by its object name, the editor included.
    QWidget* Window(const char* name) {
        if (std::string_view(name) == "Form1") return editor.get();
        for (WindowName window : kWindowNames)
            if (ObjectNameOf(window) == QLatin1String(name)) return editor->Windows().Find(window);
        return nullptr;
    }
    static constexpr const char* kWindows[] = {"Form2", "Form3", "Form4", "frmAbout"};
    static constexpr const char* kAllWindows[] = {"Form1", "Form2", "Form3", "Form4", "frmAbout"};
};

void ExpectTextInsideItsBox(const QLabel* label) {
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "its text runs out of its box";
    // The same measured apart from the label: the wrapped text inside the box less border and indent.
    const QRect inside = label->contentsRect().adjusted(std::max(label->indent(), 0), 0, 0, 0);
    const QRect text = label->fontMetrics().boundingRect(inside, Qt::TextWordWrap, label->text());
    EXPECT_TRUE(inside.contains(text)) << text.width() << "x" << text.height() << " in " << inside.width() << "x"
                                       << inside.height();
}

TEST_F(Layout, EveryLabelHoldsItsWrappedTextInItsOwnBoxAndNoTwoBoxesOverlap) {
    const struct {
        const char* window;
        const char* label;
        QRect twips;  // left, top, width, height
    } boxes[] = {
        {"Form2", "Label1", {1440, 960, 4935, 855}},
        {"Form3", "Label1", {360, 5400, 3705, 720}},
        {"Form3", "Label2", {1560, 4845, 5295, 540}},
        {"Form4", "Label1", {120, 2880, 1575, 495}},
        {"Form4", "Label2", {720, 2160, 1815, 495}},
        {"Form4", "Label3", {1200, 1440, 2775, 495}},
        {"Form4", "Label4", {1680, 840, 1335, 255}},
        {"Form4", "Label5", {3000, 480, 2175, 255}},
        {"Form4", "Label6", {2640, 2160, 2535, 495}},  // where Save to Disk writes
        {"frmAbout", "lblTitle", {1050, 240, 3885, 480}},
        {"frmAbout", "lblVersion", {1050, 780, 3885, 225}},
        {"frmAbout", "lblDescription", {1050, 1125, 3885, 1170}},
        {"frmAbout", "lblDisclaimer", {255, 2625, 3870, 825}},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(std::string(box.window) + " " + box.label);
        const auto* label = Window(box.window)->findChild<QLabel*>(box.label);
        ASSERT_TRUE(label);
        const QRect& t = box.twips;
        EXPECT_EQ(label->geometry(), TwipsRect(t.x(), t.y(), t.width(), t.height())) << "not the box of the layout";
        ExpectTextInsideItsBox(label);
    }
    for (const char* name : kWindows) {
        const auto labels = Window(name)->findChildren<QLabel*>();
        for (qsizetype i = 0; i < labels.size(); ++i)
            for (qsizetype j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry()))
                    << name << ": " << labels[i]->objectName().toStdString() << " overlaps "
                    << labels[j]->objectName().toStdString();
        // Nor a box a button or a frame beside it, in the window's own pixels.
        QList<QWidget*> others;
        for (QPushButton* button : Window(name)->findChildren<QPushButton*>()) others << button;
        for (QGroupBox* frame : Window(name)->findChildren<QGroupBox*>()) others << frame;
        for (const QLabel* label : labels) {
            if (label->parentWidget()->inherits("QGroupBox")) continue;
            const QRect box(label->mapTo(Window(name), QPoint(0, 0)), label->size());
            for (const QWidget* other : others) {
                if (other->isAncestorOf(label)) continue;
                EXPECT_FALSE(box.intersects(QRect(other->mapTo(Window(name), QPoint(0, 0)), other->size())))
                    << name << ": " << label->objectName().toStdString() << " overlaps "
                    << other->objectName().toStdString();
            }
        }
    }
}

// The size the layouts were drawn for, written here apart from the code's own constant.
constexpr qreal kDialogFontPoints = 8.25;

TEST_F(Layout, AllTextIsInTheOneBuiltInFont) {
    const QString family = QApplication::font().family();
    EXPECT_EQ(family, "Liberation Sans Narrow");
    EXPECT_EQ(QApplication::font().pointSizeF(), kDialogFontPoints);
    for (const char* name : kAllWindows) {
        QWidget* window = Window(name);
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets << window;
        for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (const QAction* title : bar->actions())
                if (title->menu()) widgets << title->menu();
        for (const QWidget* widget : widgets) {
            SCOPED_TRACE(std::string(name) + " " + widget->metaObject()->className() + " " +
                         widget->objectName().toStdString());
            EXPECT_EQ(QFontInfo(widget->font()).family(), family);  // the font drawn, not only asked for
            EXPECT_EQ(widget->font().pointSizeF(), kDialogFontPoints);
        }
    }
}

// Under a style that draws a panel round the menu bar too (one of the test's own: Qt's draw none).
class LayoutUnderAPanelStyle : public Layout {
protected:
    void SetUp() override {
        previous_ = QApplication::style()->name();
        QApplication::setStyle("KivoPanel");
        ASSERT_EQ(QApplication::style()->pixelMetric(QStyle::PM_MenuBarPanelWidth), 8);
        Layout::SetUp();
    }
    void TearDown() override {
        Layout::TearDown();
        QApplication::setStyle(previous_);
    }

private:
    QString previous_;
};

void ExpectMenuTitlesOverTheArrowTips(QWidget* form4, QWidget* editor);

TEST_F(Layout, MenuTitlesOfBothBarsStandOverTheArrowTipsOfTheMenuPage) {
    ExpectMenuTitlesOverTheArrowTips(Window("Form4"), editor.get());
}

TEST_F(LayoutUnderAPanelStyle, MenuTitlesOfBothBarsStandOverTheArrowTipsOfTheMenuPage) {
    ExpectMenuTitlesOverTheArrowTips(Window("Form4"), editor.get());
}

void ExpectMenuTitlesOverTheArrowTips(QWidget* form4, QWidget* editor) {
    const QWidget* client = form4->findChild<QWidget*>("client");
    const char* shafts[] = {"Line1", "Line12", "Line13", "Line14", "Line15"};
    const QMenuBar* bars[] = {form4->findChild<QMenuBar*>(), editor->findChild<QMenuBar*>()};
    for (const QMenuBar* bar : bars) {
        const QList<QAction*> titles = bar->actions();
        ASSERT_EQ(titles.size(), 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(bar->window()->objectName().toStdString() + " " + titles[i]->text().toStdString());
            const auto* shaft = client->findChild<LineWidget*>(shafts[i]);
            const int tip = client->mapTo(form4, shaft->From()).x();
            const int centre = bar->mapTo(bar->window(), bar->actionGeometry(titles[i]).center()).x();
            EXPECT_LE(std::abs(centre - tip), 3) << "title centre " << centre << ", arrow tip " << tip;
            const int textWidth = bar->fontMetrics().size(Qt::TextShowMnemonic, titles[i]->text()).width();
            EXPECT_LE(textWidth, bar->actionGeometry(titles[i]).width()) << "title wider than its cell";
        }
    }
}

TEST_F(Layout, EveryCaptionFitsInsideItsButton) {
    for (const char* name : kAllWindows)
        for (const QPushButton* button : Window(name)->findChildren<QPushButton*>()) {
            if (button->text().isEmpty()) continue;
            SCOPED_TRACE(std::string(name) + " " + button->objectName().toStdString());
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QSize caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            EXPECT_LE(caption.width(), contents.width());
            EXPECT_LE(caption.height(), contents.height());
        }
}

// The rule is a grey row with a white one right below it, between rows of the window's colour.
TEST_F(Layout, AboutBoxRuleShowsItsGreyAndWhiteRows) {
    QWidget* client = Window("frmAbout")->findChild<QWidget*>("client");
    const QImage image = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double scale = image.devicePixelRatio();
    const int column = static_cast<int>(Px(2800) * scale);
    const QRgb grey = qRgb(128, 128, 128), white = qRgb(255, 255, 255);
    const QRgb background = image.pixel(column, static_cast<int>(Px(2300) * scale));
    ASSERT_NE(background, white);
    int firstGrey = -1, lastGrey = -1;
    for (int y = static_cast<int>(Px(2300) * scale); y < static_cast<int>(Px(2600) * scale); ++y)
        if (image.pixel(column, y) == grey) {
            if (firstGrey < 0) firstGrey = y;
            lastGrey = y;
        }
    ASSERT_GE(firstGrey, 0) << "no grey row";
    EXPECT_EQ(image.pixel(column, firstGrey - 1), background);
    EXPECT_EQ(image.pixel(column, lastGrey + 1), white) << "no white row below the grey one";
    EXPECT_NEAR(firstGrey / scale, Px(2445), 1);
}

// The menu page says where Save to Disk writes: beside a portable program, and for an installed
// one the user's data folder, on a line of its own, the home folder as "~", shortened in the
// middle when it is wider than the box.
TEST_F(Layout, TheMenuPageSaysWhereSaveToDiskWrites) {
    const auto* label = Window("Form4")->findChild<QLabel*>("Label6");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Save to Disk writes \"Created Levels\" beside the program.");
}

#ifndef _WIN32
// The editor of a program in PREFIX/bin with its pictures in PREFIX/share/kivo/Pic, under a home
// folder and data folder of the test's.
class LayoutInstalled : public Layout {
protected:
    const std::filesystem::path bin = folder.Path() / "usr" / "bin";
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME"), oldHome = qgetenv("HOME");
    std::unique_ptr<FakeToolkit> installed;

    void SetUp() override {
        qputenv("HOME", "/home/ann");
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(folder.Path() / "usr" / "share" / "kivo");
        std::filesystem::copy(KIVO_PIC_DIR, folder.Path() / "usr" / "share" / "kivo" / "Pic");
    }
    void TearDown() override {
        Close();
        oldXdg.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldXdg);
        qputenv("HOME", oldHome);
    }
    void Close() {
        Layout::TearDown();
        installed.reset();
    }
    // The text of the menu page's Save to Disk box, which must fit inside the box.
    QString DiskLabelFor(const std::optional<std::string>& data) {
        Close();
        data ? qputenv("XDG_DATA_HOME", data->c_str()) : qunsetenv("XDG_DATA_HOME");
        installed = std::make_unique<FakeToolkit>(bin.string());
        editor = std::make_unique<Form1>(*installed, files, reader, system);
        editor->Windows().Show(WindowName::Form4);
        const auto* label = Window("Form4")->findChild<QLabel*>("Label6");
        if (!label) return "(no Label6)";
        ExpectTextInsideItsBox(label);
        return label->text();
    }
};

TEST_F(LayoutInstalled, TheMenuPageNamesTheUsersDataFolderWithinItsBox) {
    const QString lead = "Save to Disk writes \"Created Levels\" into\n";
    EXPECT_EQ(DiskLabelFor(std::nullopt), lead + "~/.local/share/kivo");
    EXPECT_EQ(DiskLabelFor("/srv/levels"), lead + "/srv/levels/kivo");
    EXPECT_EQ(DiskLabelFor("/home/ann/data"), lead + "~/data/kivo");
    EXPECT_EQ(DiskLabelFor("/home/annex/data"), lead + "/home/annex/data/kivo") << "not the home folder";
    const QString shortened = DiskLabelFor("/media/" + std::string(80, 'x') + "/end");
    EXPECT_TRUE(shortened.startsWith(lead + "/media/x")) << shortened.toStdString();
    EXPECT_TRUE(shortened.endsWith("/end/kivo")) << shortened.toStdString();
    EXPECT_TRUE(shortened.contains(QChar(0x2026))) << shortened.toStdString();
}
#else
// The editor of a program the Windows installer laid out (installed.txt beside it), with the
// Documents folder moved to a folder of the test's.
class LayoutInstalled : public Layout {
protected:
    const std::filesystem::path bin = folder.Path() / "KIVO";
    std::unique_ptr<FakeToolkit> installed;

    void SetUp() override {
        if (!ScopedDocumentsFolder::Allowed())
            GTEST_SKIP() << "moves the Documents folder: runs only in the throwaway Wine prefix of make test-windows";
        std::filesystem::create_directories(bin);
        WriteBytes(bin / "installed.txt", "");
    }
    void TearDown() override { Close(); }
    void Close() {
        Layout::TearDown();
        installed.reset();
    }
    QString DiskLabelFor(const std::filesystem::path& documents) {
        Close();
        const ScopedDocumentsFolder moved(documents);
        installed = std::make_unique<FakeToolkit>(Utf8(bin));
        editor = std::make_unique<Form1>(*installed, files, reader, system);
        editor->Windows().Show(WindowName::Form4);
        const auto* label = Window("Form4")->findChild<QLabel*>("Label6");
        if (!label) return "(no Label6)";
        ExpectTextInsideItsBox(label);
        return label->text();
    }
};

// "into" ends the first line or, where that line would not fit, leads the folder's, held to it by a
// space that does not break.
TEST_F(LayoutInstalled, TheMenuPageNamesKivoInTheDocumentsFolderWithinItsBox) {
    const QString lead = "Save to Disk writes \"Created Levels\"";
    const auto named = [&](const QString& text, const QString& folder) {
        return text == lead + " into\n" + folder || text == lead + "\ninto" + QChar(0x00A0) + folder;
    };
    for (const char* folder : {"D:\\Docs", "\\\\server\\ann"}) {
        const QString text = DiskLabelFor(folder);
        EXPECT_TRUE(named(text, QString(folder) + "\\KIVO")) << text.toStdString();
    }
    const QString shortened = DiskLabelFor("C:\\Users\\" + std::string(80, 'x') + "\\Documents");
    const QString folderLine = shortened.section('\n', 1);
    EXPECT_TRUE(shortened.startsWith(lead)) << shortened.toStdString();
    EXPECT_TRUE(folderLine.startsWith("C:\\Users\\x") ||
                folderLine.startsWith("into" + QString(QChar(0x00A0)) + "C:\\Users\\x"))
        << shortened.toStdString();
    EXPECT_TRUE(shortened.endsWith("\\KIVO")) << shortened.toStdString();
    EXPECT_TRUE(shortened.contains(QChar(0x2026))) << shortened.toStdString();
}
#endif

TEST_F(Layout, PagesAndEditorOpenCentredOnTheScreenFrameIncludedAndTheAboutBoxAtItsPlace) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    for (const char* name : {"Form1", "Form2", "Form3", "Form4"}) {
        SCOPED_TRACE(name);
        const QPoint off = Window(name)->frameGeometry().center() - screen->availableGeometry().center();
        EXPECT_LE(std::abs(off.x()), 1);
        EXPECT_LE(std::abs(off.y()), 1);
    }
    EXPECT_EQ(Window("frmAbout")->geometry().topLeft(), screen->geometry().topLeft() + TwipsPoint(2340, 1935));
}

}  // namespace
