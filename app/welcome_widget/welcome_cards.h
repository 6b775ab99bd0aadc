#pragma once
// The tour's eight cards: each explains one control of the clock page, shows
// its step ("1/8" ... "8/8", the same in every language) and a button that
// goes on (the last one closes the tour). The clock page shows them as
// tooltips beside their controls and decides what onNext does.
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

// A card's bottom row: a light bulb, the step label, and the button.
class WelcomeStepBottomWidget : public QWidget {
    Q_OBJECT
public:
    WelcomeStepBottomWidget(std::function<void()> onNext, const QString &stepLabel, const QString &buttonText,
                            QWidget *parent = nullptr);
    QAbstractButton *button() const { return m_button; }
    QString stepLabel() const;

private:
    QLabel *m_step;
    QAbstractButton *m_button;
};

// What every card is: a box 320 wide with its text (selectable) above the
// bottom row.
class WelcomeStepCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSteps = 8;
    static constexpr int kWidth = 320;

    QString text() const;
    WelcomeStepBottomWidget *bottom() const { return m_bottom; }
    int step() const { return m_step; }

protected:
    // step: 1..8; the last one's button reads "Close Wizard".
    WelcomeStepCard(int step, const QString &text, std::function<void()> onNext, QWidget *parent);

private:
    int m_step;
    QLabel *m_text;
    WelcomeStepBottomWidget *m_bottom;
};

// 1/8, at the system-screensaver button.
class WelcomeSystemScreenWidget : public WelcomeStepCard {
public:
    explicit WelcomeSystemScreenWidget(std::function<void()> onNext, QWidget *parent = nullptr);
    static QString _buildWelcomeText();
};

#define TAVLEN_WELCOME_CARD(Name)                                                                                   \
    class Name : public WelcomeStepCard {                                                                           \
    public:                                                                                                         \
        explicit Name(std::function<void()> onNext, QWidget *parent = nullptr);                                     \
    };

TAVLEN_WELCOME_CARD(WelcomeDesktopWidget)            // 2/8, the desktop-widget button
TAVLEN_WELCOME_CARD(WelcomeMomentSettingsWidget)     // 3/8, the moments button
TAVLEN_WELCOME_CARD(WelcomeCountdownSettingsWidget)  // 4/8, the countdown button
TAVLEN_WELCOME_CARD(WelcomeAudioSettingsWidget)      // 5/8, the audio button
TAVLEN_WELCOME_CARD(WelcomeSkinSettingsWidget)       // 6/8, the skin button
TAVLEN_WELCOME_CARD(WelcomeBasicSettingsWidget)      // 7/8, the basic-settings button
TAVLEN_WELCOME_CARD(WelcomePreviewScreenWidget)      // 8/8, the preview button
#undef TAVLEN_WELCOME_CARD

// The card of a step (1..8), or nullptr outside that range.
WelcomeStepCard *makeWelcomeCard(int step, std::function<void()> onNext, QWidget *parent = nullptr);
