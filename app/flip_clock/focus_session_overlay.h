#pragma once
// The clock page's focus-session layer: the status pill at the top (the
// phase's name and, in a timed session, its progress drawn around the pill)
// and the control bar at the bottom (Pause/Resume, End, Mini widget and the
// white-noise chip).
//
// The page layout makes one per page while a session runs in the main window
// and no moment plays, and hands it the page's state after every build. The
// pill follows the page's time stream by itself: each value moves the
// progress over 950 ms, and only the pill repaints for it. A new phase or
// round (its own animation key) shows its first value at once.
#include "focus/focus_overlays.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;
class QVariantAnimation;
class TimeStream;
class _FlipClockPageState;

// The pill: the badge with the progress border over it, scaled down to fit.
class FocusStatusPill : public QWidget {
    Q_OBJECT
public:
    static constexpr int progressMs = 950;
    static constexpr QRgb focusColor = 0xFF2F9BFF;
    static constexpr QRgb breakColor = 0xFF40D78E;

    explicit FocusStatusPill(QWidget *parent = nullptr);

    // label: the pill's whole text; timed: whether progress shows.
    void setState(const QString &label, bool paused, bool timed, bool breakPhase);
    // A progress value of the phase keyed key: animated from the drawn value
    // over 950 ms, at once while paused or when the key is new.
    void setProgress(double progress, const QString &key);
    // The largest width the pill may take (the page less 48 on each side).
    void setMaxWidth(int width);

    FreeFocusStatusBadge *badge() const { return m_badge; }
    double drawnProgress() const { return m_drawn; }
    double targetProgress() const { return m_target; }
    QString progressKey() const { return m_key; }
    bool progressAnimating() const { return !m_animation.isNull(); }
    bool showsProgress() const { return m_timed; }
    double contentScale() const { return m_scale; }
    _FocusStatusBorderPainter borderPainter() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBadge();

    FreeFocusStatusBadge *m_badge;
    QWidget *m_border;
    bool m_timed = false;
    bool m_paused = false;
    bool m_break = false;
    double m_drawn = 0;
    double m_target = 0;
    double m_scale = 1;
    int m_maxWidth = 0;
    QString m_key;
    QPointer<QVariantAnimation> m_animation;
};

// The control bar: a dark translucent rounded bar of text buttons that
// fades in and out over 220 ms and lets every pointer event through while
// hidden. Its buttons are real buttons: they take the keyboard focus while
// the bar is shown and act on a click's release.
class FocusControlBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int fadeMs = 220;

    struct Button {
        QString id;  // "focus-pause", "focus-end", "focus-compact", "focus-white-noise-chip"
        char16_t icon = 0;
        QString label;
        QRgb iconColor = 0xFFFFFFFF;
        bool chip = false;  // the white-noise chip: a down arrow after the label
        std::function<void()> action;
        QRectF rect;  // in the bar, at scale 1
        double spaceBefore = 0;
    };

    explicit FocusControlBar(QWidget *parent = nullptr);

    void setButtons(QList<Button> buttons);
    const QList<Button> &buttons() const { return m_buttons; }
    // Shown (fading in) or hidden (fading out, and letting the pointer through).
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    double opacity() const { return m_opacity; }
    void setScale(double scale);
    double barScale() const { return m_scale; }
    // The button's rectangle in the bar's coordinates (scaled); empty when unknown.
    QRect buttonRect(const QString &id) const;
    // Presses the button as a click would (tests, keys).
    bool press(const QString &id);
    // The button's widget (its object name is its id); nullptr when unknown.
    QAbstractButton *buttonWidget(const QString &id) const;
    const Button *buttonById(const QString &id) const;
    // Draws one button in its own coordinates at scale 1.
    void paintButton(QPainter &p, const Button &b, bool focused, bool hot) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutButtons();
    void placeButtons();
    QFont labelFont() const;

    QList<Button> m_buttons;
    QList<QPointer<QAbstractButton>> m_widgets;
    bool m_shown = true;
    double m_opacity = 1;
    double m_scale = 1;
    QSizeF m_size;  // at scale 1
    QPointer<QVariantAnimation> m_fade;
};

class FocusSessionOverlay : public QWidget {
    Q_OBJECT
public:
    explicit FocusSessionOverlay(QWidget *parent);
    ~FocusSessionOverlay() override;

    // After every build of the page's state.
    void apply(_FlipClockPageState *state, bool canSwitchToCompact, double pageScale);

    FocusStatusPill *pill() const { return m_pill; }
    FocusControlBar *bar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void updatePill(const QDateTime &t);
    void updateInput();

    QPointer<_FlipClockPageState> m_state;
    FocusStatusPill *m_pill;
    FocusControlBar *m_bar;
    QPointer<TimeStream> m_stream;
    int m_listener = 0;
    double m_pageScale = 1;
};
