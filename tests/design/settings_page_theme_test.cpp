#include "common/test_support.h"
#include "design/settings_page_theme.h"
#include "design/themed_switch.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(SettingsPageTheme, StateColoursLookAtDisabledFirst)
{
    using T = SettingsPageTheme;
    struct Case {
        bool enabled, selected;
        std::optional<quint32> checkbox;
        quint32 track, radio, thumb;
    };
    const Case cases[] = {
        {true, true, 0xFF2374D9, 0xFF2374D9, 0xFF2374D9, 0xFFFFFFFF},
        {true, false, std::nullopt, 0xFFCDD5DF, 0xFF667085, 0xFFF8FAFC},
        {false, true, 0xFFD7DFEA, 0xFFE4E8EF, 0xFFE4E8EF, 0xFFFFFFFF},  // a disabled switch that is on
        {false, false, 0xFFD7DFEA, 0xFFE4E8EF, 0xFFE4E8EF, 0xFFF8FAFC},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(T::checkboxFill(c.enabled, c.selected), c.checkbox) << c.enabled << c.selected;
        EXPECT_EQ(T::switchTrack(c.enabled, c.selected), c.track) << c.enabled << c.selected;
        EXPECT_EQ(T::radioFill(c.enabled, c.selected), c.radio) << c.enabled << c.selected;
        EXPECT_EQ(T::switchThumb(c.selected), c.thumb) << c.selected;
    }
    EXPECT_EQ(cssColor(0x99D7DFEA), "rgba(215, 223, 234, 153)");
}

// A sample form in the settings look, drawn offscreen.
struct SampleForm {
    QWidget root;
    QPushButton *raised, *outlined, *text;
    QLineEdit *input, *disabledInput;
    ThemedSwitch *on, *off, *disabledOn;
    QCheckBox *checked, *unchecked, *disabledChecked;
    QRadioButton *radio;
    QSlider *slider;
    QFrame *card;

    SampleForm()
    {
        root.setProperty("role", "scaffold");
        root.setAttribute(Qt::WA_StyledBackground);
        buildSettingsPageTheme("Noto Sans CJK SC").applyTo(&root);
        auto *v = new QVBoxLayout(&root);
        v->setContentsMargins(0, 0, 0, 16);
        auto *bar = new QFrame;
        bar->setProperty("role", "appBar");
        auto *barLayout = new QHBoxLayout(bar);
        auto *title = new QLabel("设置 Settings");
        title->setProperty("role", "appBarTitle");
        title->setAlignment(Qt::AlignCenter);
        barLayout->addWidget(title);
        v->addWidget(bar);

        card = new QFrame;
        card->setProperty("role", "card");
        auto *c = new QVBoxLayout(card);
        auto row = [&](const QString &t, const QString &sub, QWidget *control) {
            auto *r = new QWidget;
            r->setProperty("role", "listRow");
            auto *h = new QHBoxLayout(r);
            auto *texts = new QVBoxLayout;
            auto *tl = new QLabel(t);
            tl->setProperty("role", "listTitle");
            texts->addWidget(tl);
            if (!sub.isEmpty()) {
                auto *sl = new QLabel(sub);
                sl->setProperty("role", "listSubtitle");
                texts->addWidget(sl);
            }
            h->addLayout(texts, 1);
            h->addWidget(control);
            c->addWidget(r);
            auto *div = new QFrame;
            div->setProperty("role", "divider");
            c->addWidget(div);
        };
        row("显示秒 Show seconds", "Seconds on the clock", on = new ThemedSwitch);
        row("24 小时制", QString(), off = new ThemedSwitch);
        row("Disabled switch (on)", "Track stays grey", disabledOn = new ThemedSwitch);
        auto *checks = new QWidget;
        auto *ch = new QHBoxLayout(checks);
        ch->addWidget(checked = new QCheckBox("On"));
        ch->addWidget(unchecked = new QCheckBox("Off"));
        ch->addWidget(disabledChecked = new QCheckBox("Disabled"));
        ch->addWidget(radio = new QRadioButton("Radio"));
        row("Check boxes", QString(), checks);
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setValue(60);
        slider->setFixedWidth(200);
        row("音量 Volume", QString(), slider);
        v->addWidget(card);

        input = new QLineEdit;
        input->setPlaceholderText("Hint text 提示");
        v->addWidget(input);
        disabledInput = new QLineEdit("Disabled field");
        disabledInput->setEnabled(false);
        v->addWidget(disabledInput);

        auto *buttons = new QHBoxLayout;
        buttons->addWidget(raised = new QPushButton("保存 Save"));
        buttons->addWidget(outlined = new QPushButton("Cancel"));
        outlined->setProperty("role", "outlined");
        buttons->addWidget(text = new QPushButton("Learn more"));
        text->setProperty("role", "text");
        v->addLayout(buttons);

        on->setChecked(true);
        disabledOn->setChecked(true);
        disabledOn->setEnabled(false);
        checked->setChecked(true);
        disabledChecked->setChecked(true);
        disabledChecked->setEnabled(false);
        radio->setChecked(true);
        root.resize(520, 560);
    }

    QColor at(QWidget *w, QPoint p)
    {
        const QImage image = root.grab().toImage();
        return image.pixelColor(w->mapTo(&root, p) * image.devicePixelRatio());
    }
};

TEST(SettingsPageTheme, SampleFormDrawsInTheSettingsLook)
{
    SampleForm form;
    form.root.show();
    QCoreApplication::processEvents();
    const QImage image = form.root.grab().toImage();
    const QString out = QDir::temp().filePath("tavlen_settings_look.png");
    image.save(out);
    std::printf("settings look: %s\n", qPrintable(out));

    auto rgb = [](const QColor &c) { return c.rgb() & 0xFFFFFF; };
    EXPECT_EQ(rgb(form.at(&form.root, {2, form.root.height() - 4})), 0xF5F7FAu);  // scaffold
    EXPECT_EQ(rgb(form.at(form.raised, form.raised->rect().center() + QPoint(0, 12))), 0x2374D9u);
    EXPECT_EQ(rgb(form.at(form.input, {form.input->width() - 8, form.input->height() / 2})), 0xF0F3F8u);
    // Switch tracks (a point on the track left of the thumb when on, right of it when off).
    EXPECT_EQ(rgb(form.at(form.on, {8, form.on->height() / 2})), 0x2374D9u);
    EXPECT_EQ(rgb(form.at(form.off, {form.off->width() - 8, form.off->height() / 2})), 0xCDD5DFu);
    EXPECT_EQ(rgb(form.at(form.disabledOn, {8, form.disabledOn->height() / 2})), 0xE4E8EFu);
    EXPECT_EQ(form.on->thumbPosition(), 1.0);
    EXPECT_EQ(form.off->thumbPosition(), 0.0);
    EXPECT_EQ(form.card->property("role").toString(), "card");
}

TEST(SettingsPageTheme, SwitchSlidesWhenClicked)
{
    SampleForm form;
    form.root.show();
    QTest::mouseClick(form.off, Qt::LeftButton);
    EXPECT_TRUE(form.off->isChecked());
    QTest::mouseClick(form.disabledOn, Qt::LeftButton);
    EXPECT_TRUE(form.disabledOn->isChecked());  // disabled: clicks change nothing
}

}  // namespace
