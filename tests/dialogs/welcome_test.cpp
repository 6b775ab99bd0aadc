// The first-run greeting and the tour's cards: the layout by language, the
// order the texts arrive in, the gradient's stretched line, Continue closing
// the dialog before the tour starts, and the cards' labels and buttons.
#include "dialogs_fixture.h"

#include "generated/intl/message_lookup.h"
#include "welcome_widget/welcome_cards.h"
#include "welcome_widget/welcome_widget.h"

#include <QAbstractButton>
#include <QTest>
#include <algorithm>

namespace {

class WelcomeTest : public DialogsTest {
protected:
    WelcomeWidget *welcome() const { return top() ? top()->findChild<WelcomeWidget *>() : nullptr; }

    // The pieces' keys in the order they start to slide in.
    static QStringList arrivalOrder(const WelcomeWidget &w)
    {
        QList<WelcomeWidget::Piece> pieces;
        for (const auto &line : w.lines())
            pieces += line;
        std::stable_sort(pieces.begin(), pieces.end(), [](const auto &a, const auto &b) { return a.delayMs < b.delayMs; });
        QStringList keys;
        for (const auto &p : pieces)
            keys << p.key;
        return keys;
    }
};

TEST_F(WelcomeTest, LayoutFollowsTheLanguageAndTheTextsArriveHalfASecondApart)
{
    struct Case {
        int languageIndex;
        QLocale locale;
        bool chinese;
        QStringList order;
        QString firstText;
    } cases[] = {
        {1, QLocale(QLocale::English), false, {"congratulations", "youHaveA", "flipClock", "bothHave", "colorful"},
         "Congratulations"},
        {2, QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan), true,
         {"congratulations", "youHaveA", "colorful", "bothHave", "flipClock"}, "\u606d\u559c\u4f60"},
        {0, QLocale(QLocale::Chinese, QLocale::China), true,
         {"congratulations", "youHaveA", "colorful", "bothHave", "flipClock"}, "\u606d\u559c\u4f60"},
        // Japanese: the English word order with the Japanese catalogue's texts.
        {9, QLocale(QLocale::Japanese), false, {"congratulations", "youHaveA", "flipClock", "bothHave", "colorful"},
         "\u304a\u3081\u3067\u3068\u3046\u3054\u3056\u3044\u307e\u3059"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.languageIndex);
        SettingsManager::_languageIndex = c.languageIndex;
        S::load(c.locale);
        WelcomeWidget w({});
        EXPECT_EQ(w.chineseLayout(), c.chinese);
        EXPECT_EQ(arrivalOrder(w), c.order);
        QList<int> delays;
        for (const auto &line : w.lines())
            for (const auto &p : line) {
                delays << p.delayMs;
                const auto key = intl::keyFromName(p.key);
                ASSERT_TRUE(key) << p.key.toStdString();
                EXPECT_EQ(p.text, intl::lookupMessage(*key, {})) << "each piece shows its own key's text";
            }
        std::sort(delays.begin(), delays.end());
        EXPECT_EQ(delays, QList<int>({0, 500, 1000, 1500, 2000}));
        EXPECT_EQ(w.lines().first().first().text, c.firstText) << "the catalogue of the language";
        // The gradient text: bold, 24 in English, 32 in Chinese.
        for (const auto &line : w.lines())
            for (const auto &p : line)
                if (p.key == "colorful") {
                    EXPECT_TRUE(p.gradient && p.bold);
                    EXPECT_EQ(p.size, c.chinese ? 32 : 24);
                }
    }
    S::load(QLocale(QLocale::English));
}

TEST_F(WelcomeTest, GradientStretchesItsLineToPlaceStopsOutsideTheBox)
{
    const QRectF box(10, 0, 200, 30);
    const QLinearGradient g = WelcomeWidget::welcomeGradient(box);
    // The line runs from -0.1517 to 1.1355 of the box's width.
    EXPECT_NEAR(g.start().x(), 10 - 0.1517 * 200, 1e-9);
    EXPECT_NEAR(g.finalStop().x(), 10 + 1.1355 * 200, 1e-9);
    const QGradientStops stops = g.stops();
    ASSERT_EQ(stops.size(), 4);
    EXPECT_DOUBLE_EQ(stops.first().first, 0.0);
    EXPECT_DOUBLE_EQ(stops.last().first, 1.0);
    // Each colour sits where its stop says along the box.
    const double expected[] = {-0.1517, 0.294, 0.7158, 1.1355};
    const quint32 colors[] = {0xFFFFB916, 0xFFF533CC, 0xFF5E41FF, 0xFF292929};
    for (int i = 0; i < 4; ++i) {
        const double x = g.start().x() + stops[i].first * (g.finalStop().x() - g.start().x());
        EXPECT_NEAR((x - box.left()) / box.width(), expected[i], 1e-9);
        EXPECT_EQ(stops[i].second.rgba(), colors[i]);
    }
    EXPECT_EQ(g.spread(), QGradient::PadSpread);
}

TEST_F(WelcomeTest, ContinueClosesTheGreetingBeforeTheTourStarts)
{
    openWindow();
    int layersAtContinue = -1;
    showWelcomeDialog(window.get(), [&] { layersAtContinue = openLayers(); });
    ASSERT_TRUE(welcome());
    CommonDialog *d = dialog();
    // Only Continue leaves it.
    EXPECT_FALSE(d->closeButton());
    EXPECT_FALSE(d->okButton());
    QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(top(), Qt::Key_Escape);
    EXPECT_EQ(openLayers(), 1);
    grab(d, "welcome-english.png");
    QTest::mouseClick(welcome()->continueButton(), Qt::LeftButton);
    EXPECT_EQ(layersAtContinue, 0);
    EXPECT_EQ(openLayers(), 0);
}

TEST_F(WelcomeTest, TextsSlideInAfterTheirDelays)
{
    openWindow();
    OverlayLayer::setReducedMotion(false);
    showWelcomeDialog(window.get(), {});
    WelcomeWidget *w = welcome();
    ASSERT_TRUE(w);
    auto *flipClock = w->findChild<QWidget *>("flipClock");
    auto *congratulations = w->findChild<QWidget *>("congratulations");
    ASSERT_TRUE(flipClock && congratulations);
    const QPoint early = flipClock->pos();
    timers->advance(999);
    EXPECT_EQ(flipClock->pos(), early) << "it waits for its second";
    w->finishEntrance();
    EXPECT_EQ(flipClock->pos().x(), early.x() - 150) << "from the right, 150 to its place";
    EXPECT_EQ(flipClock->pos().y(), early.y());
    OverlayLayer::setReducedMotion(true);
}

TEST_F(WelcomeTest, GreetingInChineseLayout)
{
    openWindow();
    SettingsManager::_languageIndex = 0;
    S::load(QLocale(QLocale::Chinese, QLocale::China));
    showWelcomeDialog(window.get(), {});
    ASSERT_TRUE(welcome());
    EXPECT_TRUE(welcome()->chineseLayout());
    grab(dialog(), "welcome-chinese.png");
    top()->finish();
    S::load(QLocale(QLocale::English));
}

TEST_F(WelcomeTest, CardsShowTheirStepAndGoOn)
{
    const QStringList texts = {
        "Click here to open the system screensaver settings",
        "Click here to create a desktop flip clock widget",
        "Choose a lightweight template or video for an important moment and show it automatically when the time arrives",
        "Click here to choose Focus, Countdown, Countup, or Target Time",
        "Audio Control: Set Bim sound and white noise",
        "Click here to set the appearance/color of the screensaver",
        "Click here to adjust the basic settings of the screensaver",
        "Click here to launch screensaver now",
    };
    for (const QLocale &locale : {QLocale(QLocale::English), QLocale(QLocale::Chinese, QLocale::China)}) {
        S::load(locale);
        for (int step = 1; step <= 8; ++step) {
            SCOPED_TRACE(step);
            int next = 0;
            std::unique_ptr<WelcomeStepCard> card(makeWelcomeCard(step, [&] { ++next; }));
            ASSERT_TRUE(card);
            EXPECT_EQ(card->bottom()->stepLabel(), QStringLiteral("%1/8").arg(step));
            EXPECT_EQ(card->bottom()->button()->text(), step == 8 ? S::current().closeWizard() : S::current().goon());
            EXPECT_EQ(card->width(), 320);
            if (locale.language() == QLocale::English)
                EXPECT_EQ(card->text(), texts[step - 1]);
            QTest::mouseClick(card->bottom()->button(), Qt::LeftButton);
            EXPECT_EQ(next, 1);
            if (step == 4 && locale.language() == QLocale::English)
                grab(card.get(), "welcome-card-4.png");
        }
    }
    EXPECT_FALSE(makeWelcomeCard(0, {}));
    EXPECT_FALSE(makeWelcomeCard(9, {}));
    S::load(QLocale(QLocale::English));
}

}  // namespace
