// The colour picker: the swatch table and its mark colours, the hex field's
// filter and when it applies, swatch taps while typing, and the custom colour
// dialog's OK and Cancel.
#include "controls_fixture.h"

#include "utils/color_picker.h"
#include "utils/color_swatches.h"
#include "utils/common_dialog.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using namespace ColorSwatches;

TEST(ColorSwatches, MarkIsWhiteOnDarkSwatchesAndBlackOnLightOnes)
{
    const QList<quint32> &colors = _availableColors();
    ASSERT_EQ(colors.size(), 24);
    EXPECT_EQ(colors.first(), 0xFF222222u);
    EXPECT_EQ(colors[2], 0xFFF44336u);  // red
    EXPECT_EQ(colors.last(), 0xFF448AFFu);
    const QList<quint32> dark{0xFF222222, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5,
                              0xFF009688, 0xFF795548, 0xFF607D8B, 0xFF000000};
    for (quint32 c : colors) {
        SCOPED_TRACE(hexOf(c).toStdString());
        EXPECT_EQ(markColor(c), dark.contains(c) ? 0xFFFFFFFFu : 0xFF000000u);
    }
    EXPECT_EQ(perceivedBrightness(0xFFF44336), 144);
}

TEST(ColorSwatches, HexTexts)
{
    EXPECT_EQ(hexOf(0xFF2374D9), "2374D9");
    EXPECT_EQ(hexOf(0x80000A0B), "000A0B");
    struct Case {
        const char *text;
        std::optional<quint32> color;
    };
    const Case cases[] = {
        {"1e90ff", 0xFF1E90FF}, {"#1E90FF", 0xFF1E90FF}, {" 00ff00 ", 0xFF00FF00}, {"1e9", std::nullopt},
        {"1e90ff0", std::nullopt}, {"gg0000", std::nullopt}, {"0x1234", std::nullopt}, {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorFromHex(QString::fromUtf8(c.text)), c.color);
    }
    // The field's filters, in order: hex digits only, at most six, upper case.
    const struct {
        const char *typed, *kept;
    } filters[] = {
        {"1e9", "1E9"}, {"1e9g", "1E9"}, {"#1e", "1E"}, {"1234567", "123456"}, {" #1e90ff ", "1E90FF"}, {"#", ""},
    };
    for (const auto &f : filters)
        EXPECT_EQ(filterHexInput(QString::fromUtf8(f.typed)), QString::fromUtf8(f.kept)) << f.typed;
}

class ColorPickerTest : public ControlsTest {
protected:
    ColorPickerWidget *open(quint32 color, int columns = 8, double height = 220)
    {
        showColorPicker(window.get(), columns, [this](quint32 c) { picks.push_back(c); }, color, height);
        settle();
        return find<ColorPickerWidget>("color-picker");
    }
    CommonDialog *dialog() const { return qobject_cast<CommonDialog *>(host()->top()); }
    void tapSwatch(ColorPickerWidget *picker, int index)
    {
        QTest::mouseClick(picker->swatchGrid(), Qt::LeftButton, {}, picker->swatchCentre(index));
    }
    // Empties the field and types, as a user does.
    static void retype(QLineEdit *field, const QString &text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    std::vector<quint32> picks;
};

TEST_F(ColorPickerTest, OpensOnTheColourWithItsSwatchMarked)
{
    ColorPickerWidget *picker = open(0xFF222222);
    ASSERT_TRUE(picker);
    EXPECT_EQ(dialog()->contentBox()->size(), QSize(340, 220));
    EXPECT_EQ(picker->markedIndex(), 0);
    EXPECT_EQ(picker->hexField()->text(), "222222");
    EXPECT_EQ(picker->previewCircle()->grab().toImage().pixel(16, 16), 0xFF222222u);
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picks, (std::vector<quint32>{0xFF222222}));
}

TEST_F(ColorPickerTest, SixTypedDigitsApplyAsTheSixthIsTyped)
{
    ColorPickerWidget *picker = open(0xFF222222);
    QLineEdit *field = picker->hexField();
    retype(field, "1e90f");
    EXPECT_TRUE(picker->isEditingHex());
    EXPECT_EQ(picker->color(), 0xFF222222u);
    QTest::keyClicks(field, "f");
    EXPECT_EQ(field->text(), "1E90FF");
    EXPECT_EQ(picker->color(), 0xFF1E90FFu);
    EXPECT_FALSE(picker->isEditingHex());
    EXPECT_EQ(picker->markedIndex(), 0);  // the mark stays
    EXPECT_EQ(picker->previewCircle()->grab().toImage().pixel(16, 16), 0xFF1E90FFu);
    // Not a hex digit, a "#", a seventh digit: not taken.
    QTest::keyClicks(field, "g#0");
    EXPECT_EQ(field->text(), "1E90FF");
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picks, (std::vector<quint32>{0xFF1E90FF}));
}

TEST_F(ColorPickerTest, APastedHexWithItsHashAppliesItsDigits)
{
    ColorPickerWidget *picker = open(0xFF222222);
    QLineEdit *field = picker->hexField();
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("#1E90FF"));
    field->paste();
    EXPECT_EQ(field->text(), "1E90FF");
    EXPECT_EQ(picker->color(), 0xFF1E90FFu);
}

TEST_F(ColorPickerTest, AnUnfinishedHexChangesNothing)
{
    ColorPickerWidget *picker = open(0xFF222222);
    retype(picker->hexField(), "abc");
    QTest::keyClick(picker->hexField(), Qt::Key_Return);
    EXPECT_FALSE(picker->isEditingHex());
    EXPECT_EQ(picker->color(), 0xFF222222u);
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picks, (std::vector<quint32>{0xFF222222}));
}

TEST_F(ColorPickerTest, ASwatchTapWhileTypingKeepsTheTypedDigits)
{
    ColorPickerWidget *picker = open(0xFF000000);
    EXPECT_EQ(picker->markedIndex(), 21);
    retype(picker->hexField(), "abc");
    tapSwatch(picker, 2);  // red
    EXPECT_EQ(picker->markedIndex(), 2);
    EXPECT_EQ(picker->color(), 0xFFF44336u);
    EXPECT_EQ(picker->hexField()->text(), "ABC");
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picks, (std::vector<quint32>{0xFFF44336}));

    // Not editing: the field follows the swatch. A colour off the table marks nothing.
    picker = open(0xFF123456, 6, 280);
    EXPECT_EQ(picker->markedIndex(), -1);
    EXPECT_EQ(dialog()->contentBox()->size(), QSize(340, 280));
    tapSwatch(picker, 23);
    EXPECT_EQ(picker->hexField()->text(), "448AFF");
}

TEST_F(ColorPickerTest, TheCustomDialogAnswersTheFirstPicker)
{
    ColorPickerWidget *picker = open(0xFF222222);
    QTest::mouseClick(picker->customButton(), Qt::LeftButton);
    settle();
    auto *custom = find<CustomColorPickerWidget>("custom-color-picker");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->color(), 0xFF222222u);
    EXPECT_EQ(custom->hexField()->text(), "222222");
    // A pick in the area: full saturation and value of the current hue (0: red).
    QTest::mouseClick(custom->area(), Qt::LeftButton, {}, QPoint(custom->area()->width() - 1, 0));
    EXPECT_EQ(qRed(custom->color()), 255);
    EXPECT_LE(qGreen(custom->color()), 2);
    EXPECT_LE(qBlue(custom->color()), 2);
    EXPECT_EQ(custom->hexField()->text(), ColorSwatches::hexOf(custom->color()));
    // Cancel leaves the first picker's colour.
    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picker->color(), 0xFF222222u);

    QTest::mouseClick(picker->customButton(), Qt::LeftButton);
    settle();
    custom = find<CustomColorPickerWidget>("custom-color-picker");
    ASSERT_TRUE(custom);
    custom->hexField()->selectAll();
    QTest::keyClick(custom->hexField(), Qt::Key_Backspace);
    QTest::keyClicks(custom->hexField(), "00c853");
    EXPECT_EQ(custom->color(), 0xFF00C853u);
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picker->color(), 0xFF00C853u);
    EXPECT_EQ(picker->hexField()->text(), "00C853");
    EXPECT_EQ(picker->markedIndex(), 0);
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picks, (std::vector<quint32>{0xFF00C853}));
}

}  // namespace
