#pragma once
// What the clock page draws over and around its clock while a focus session
// runs: the space the clock may take (FocusClockViewport), the pill that
// names the session's state (FreeFocusStatusBadge) and the thin border that
// fills clockwise around that pill as a timed phase passes
// (_FocusStatusBorderPainter).
//
// None of them keeps state of its own or reads settings: the page hands them
// every value. The viewport is geometry only: the page scales its clock by
// the clock's own scale (cards are drawn at their size, never a scaled
// picture), so a focus session costs the flip frames nothing.
#include <QColor>
#include <QMarginsF>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// The clock's space during a session: inside the page less 16 + the safe
// area left and right, the safe area + topInset + 64 on top (the pill's row
// of 44 and a gap of 20), the safe area + bottomInset below. The child is
// centred there and scaled down uniformly to fit, never up.
struct FocusClockViewport {
    double topInset = 40;
    double bottomInset = 84;

    // The clock page's insets: top 40, bottom 84 x the page scale clamped to 1..2.
    static FocusClockViewport forPageScale(double pageScale);

    QRectF innerRect(const QSizeF &page, const QMarginsF &safeArea = {}) const;
    // The factor (at most 1) that fits a child of that size into the inner rect.
    double fitScale(const QSizeF &child, const QSizeF &page, const QMarginsF &safeArea = {}) const;
    // Where a child of that size goes after fitScale: centred in the inner rect.
    QRectF place(const QSizeF &child, const QSizeF &page, const QMarginsF &safeArea = {}) const;
};

// The progress border around the status pill.
class _FocusStatusBorderPainter {
public:
    static constexpr double strokeWidth = 2.4;

    _FocusStatusBorderPainter(double progress, QColor progressColor, QColor trackColor)
        : progress(progress), progressColor(progressColor), trackColor(trackColor)
    {
    }

    // A stadium outline from the middle of the top edge, clockwise and back;
    // the radius is clamped to 0..height / 2.
    static QPainterPath _buildProgressPath(const QRectF &rect, double radius);
    // The area shrunk by 1.2 on every side, the radius half its height: the
    // track in the track colour, then the first progress share in the
    // progress colour (progress clamped to 0..1; nothing above the track at 0
    // or for a value that is not a number).
    void paint(QPainter &painter, const QSizeF &size) const;
    bool shouldRepaint(const _FocusStatusBorderPainter &old) const;

    double progress = 0;
    QColor progressColor;
    QColor trackColor;
};

// The pill at the top centre: an icon disc (pause or meditation) and the
// label, over a dark gradient in the accent (amber while paused, else blue).
// A change of the paused flag cross-fades the icon over 180 ms and moves the
// pill's colours over 220 ms.
class FreeFocusStatusBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb pausedAccent = 0xFFF2A93B;
    static constexpr QRgb runningAccent = 0xFF4DA8FF;
    static constexpr int iconFadeMs = 180;
    static constexpr int decorationMs = 220;

    FreeFocusStatusBadge(const QString &label, bool isPaused, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setPaused(bool paused);
    QString label() const { return m_label; }
    bool isPaused() const { return m_paused; }
    // 0 running .. 1 paused; moves during the decoration's animation.
    double pausedShare() const { return m_pausedShare; }
    bool animating() const;
    // Draws everything this much smaller (at most 1): a pill too wide for
    // its place is scaled down to fit.
    void setContentScale(double scale);
    double contentScale() const { return m_contentScale; }
    // The size at scale 1.
    QSizeF naturalSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void animateTo(bool paused);
    QFont labelFont() const;

    QString m_label;
    bool m_paused = false;
    double m_pausedShare = 0;  // decoration
    double m_iconShare = 0;    // icon cross-fade
    double m_contentScale = 1;
    QPointer<QVariantAnimation> m_decoration;
    QPointer<QVariantAnimation> m_icon;
};
