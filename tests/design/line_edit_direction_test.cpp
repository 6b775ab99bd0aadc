// The settings style starts a line edit's text and placeholder on the leading
// side of the field's layout, whatever the direction of the hint's own words.
#include "common/placeholder_ink.h"
#include "design/settings_style.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString kEnglish = QStringLiteral("Email or phone number");
const QString kArabic = QStringLiteral("مثال: Stay hungry, stay foolish");
const QString kFramed = QStringLiteral("QLineEdit { border: 1px solid #D5D9E0; border-radius: 8px; padding: 0 8px; }");

struct Form {
    QWidget root;
    QLineEdit *edit = new QLineEdit(&root);
    Form(Qt::LayoutDirection direction, const QString &hint, const QString &style)
    {
        SettingsStyle::install();
        root.setLayoutDirection(direction);
        root.resize(320, 40);
        edit->setGeometry(0, 3, 320, 34);
        edit->setPlaceholderText(hint);
        edit->setStyleSheet(style);
        root.show();
        QCoreApplication::processEvents();
    }
};

TEST(LineEditDirection, HintsStartOnTheLeadingSideOfTheLayout)
{
    struct Case {
        const char *what;
        Qt::LayoutDirection direction;
        QString hint;
        QString style;
        bool right;
    };
    const Case cases[] = {
        {"English hint, right to left", Qt::RightToLeft, kEnglish, {}, true},
        {"English hint, right to left, framed field", Qt::RightToLeft, kEnglish, kFramed, true},
        {"Arabic hint, right to left", Qt::RightToLeft, kArabic, kFramed, true},
        {"English hint, left to right", Qt::LeftToRight, kEnglish, kFramed, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Form form(c.direction, c.hint, c.style);
        EXPECT_EQ(TestSupport::lineEditInkAtTheRight(form.edit), c.right);
        form.edit->setText(QStringLiteral("a@b.cn"));
        EXPECT_EQ(TestSupport::lineEditInkAtTheRight(form.edit), c.right) << "typed text starts where the hint did";
    }
}

TEST(LineEditDirection, AChangeOfDirectionMovesTheHintAndAChosenAlignmentStays)
{
    Form form(Qt::LeftToRight, kEnglish, kFramed);
    EXPECT_FALSE(TestSupport::lineEditInkAtTheRight(form.edit));
    form.root.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TestSupport::lineEditInkAtTheRight(form.edit));
    form.root.setLayoutDirection(Qt::LeftToRight);
    QCoreApplication::processEvents();
    EXPECT_FALSE(TestSupport::lineEditInkAtTheRight(form.edit));

    form.edit->setAlignment(Qt::AlignCenter);
    form.root.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.edit->alignment(), Qt::AlignCenter);
}

}  // namespace
