#pragma once
// The first-run greeting: four lines of text that slide into place one after
// another, then Continue, which closes the dialog and starts the tour of the
// clock page's controls (the page's; its cards are in welcome_cards.h).
#include <QLinearGradient>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QVariantAnimation;
class WelcomeText;

class WelcomeWidget : public QWidget {
    Q_OBJECT
public:
    enum class From { above, below, left, right };
    // One text of the greeting: where it slides in from and when it starts.
    struct Piece {
        QString key;  // the text key, which is also the text's object name
        QString text;
        double size;
        bool bold;
        bool gradient;
        From from;
        int delayMs;
    };

    explicit WelcomeWidget(std::function<void()> onContinue, QWidget *parent = nullptr);
    ~WelcomeWidget() override;

    // The Chinese word order for Simplified and Traditional Chinese, the
    // English one for every other language.
    bool chineseLayout() const { return m_chinese; }
    // The lines top to bottom, each one or two pieces side by side.
    const QList<QList<Piece>> &lines() const { return m_lines; }
    QAbstractButton *continueButton() const { return m_continue; }

    // The lines for a layout, with the current language's texts.
    static QList<QList<Piece>> layoutLines(bool chinese);
    // The gradient of the "Beautiful and powerful" text over its box. Its
    // stops lie partly outside the box, so the gradient's line is stretched
    // beyond it and the stops placed on it (Qt takes stops in 0..1 only).
    static QLinearGradient welcomeGradient(const QRectF &box);

    QSize sizeHint() const override;

    // Every line at its place at once (reduced motion, grabs).
    void finishEntrance();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void startEntrance();

    std::function<void()> m_onContinue;
    bool m_chinese;
    QList<QList<Piece>> m_lines;
    QList<WelcomeText *> m_texts;   // in the order of the pieces
    QList<QPointF> m_rest;          // each text's place
    QList<QPointer<QVariantAnimation>> m_animations;
    QAbstractButton *m_continue = nullptr;
    bool m_started = false;
};

// The greeting as a common dialog (340 × 240, no title, no action row, a
// click outside does nothing). Returns at once.
void showWelcomeDialog(QWidget *context, std::function<void()> onContinue);
