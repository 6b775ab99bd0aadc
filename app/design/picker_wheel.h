#pragma once
// One painted wheel column, shared by the time picker's number wheels and the
// date-time picker's columns: rows of equal height on a drum (diameter twice
// the viewport height, perspective 0.003) that snaps to whole rows. It answers
// the mouse wheel, settles and takes taps by the rules of picker_wheel_math.h;
// what a row says and how it looks come from its owner.
//
// The wheel never moves on its own: mouse-wheel steps, taps, drags and its
// owner's animateTo/jumpTo move it, and every change of the row under the
// centre is reported through onSelected. Its only timer is the settle timer
// (Timers seam) between a mouse-wheel step and the snap; animations are
// QVariantAnimations, so tests drive both by hand.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class PickerWheel;
class QVariantAnimation;

// Where a wheel starts and what its owner uses to move it. The owner makes it
// (with the first row to show) and disposes of it; a wheel attaches itself
// to it while it lives.
class PickerScrollController : public QObject {
    Q_OBJECT
public:
    explicit PickerScrollController(int initialItem = 0, QObject *parent = nullptr);

    int initialItem() const { return m_initialItem; }
    bool hasClients() const { return bool(m_wheel); }
    PickerWheel *wheel() const { return m_wheel; }
    // The wheel's current row when attached, else the initial one.
    int selectedItem() const;
    // Nothing happens without a wheel. onEnd runs when the move ends or is
    // replaced by another.
    void animateToItem(int item, int durationMs, std::function<void()> onEnd = {});
    void jumpToItem(int item);

private:
    friend class PickerWheel;
    QPointer<PickerWheel> m_wheel;
    int m_initialItem;
};

// How one row is drawn.
struct PickerRowLook {
    QFont font;
    QColor color;
};

class PickerWheel : public QWidget {
    Q_OBJECT
public:
    PickerWheel(PickerScrollController *controller, int itemCount, double rowHeight, QWidget *parent = nullptr);
    ~PickerWheel() override;

    // What the owner supplies.
    void setRowText(std::function<QString(int row)> text) { m_text = std::move(text); update(); }
    void setRowDisabled(std::function<bool(int row)> disabled) { m_disabled = std::move(disabled); update(); }
    void setRowLook(std::function<PickerRowLook(int row)> look) { m_look = std::move(look); update(); }
    // Reported with the row (clamped) whenever the centre row changes, and
    // for a tap on the centre row.
    void setOnSelected(std::function<void(int row)> onSelected) { m_onSelected = std::move(onSelected); }
    // Opacity of what lies above and below the centre row (1: no fading).
    void setOffCentreOpacity(double opacity) { m_offCentreOpacity = opacity; update(); }
    // Row texts wider than the column are scaled down to fit.
    void setScaleDownToFit(bool on) { m_scaleToFit = on; update(); }

    PickerScrollController *controller() const { return m_controller; }
    bool attached() const { return m_controller && m_controller->m_wheel == this; }
    int itemCount() const { return m_count; }
    double rowHeight() const { return m_rowHeight; }
    double offset() const { return m_offset; }
    std::optional<double> pendingTarget() const { return m_pendingTarget; }
    bool settlePending() const { return m_settleGeneration != 0; }
    bool animating() const;
    // The row of the scroll position (clamped).
    int currentItem() const;
    // The centre row as last reported or started with.
    int centreRow() const { return m_centreRow; }

    // Moves; onEnd runs when the move ends or a later one replaces it.
    void animateTo(double offset, int durationMs, std::function<void()> onEnd = {});
    void jumpTo(double offset);

    // The wheel rules, as input calls them.
    void handleWheelPixels(QPointF delta, bool *taken = nullptr);
    void handleItemTap(int row);
    void settleToNearestItem();

    // The row drawn at y (widget coordinates), if any.
    std::optional<int> rowAtY(double y) const;
    // The rectangle a row is drawn in now (empty when it is off the drum).
    QRectF rowRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct RowPlace {
        double centreY;
        double scaleX;
        double scaleY;
    };
    std::optional<RowPlace> place(int row) const;
    void setOffset(double offset);
    void stopAnimation();
    void cancelSettle();
    void startSettle();
    void paintRows(QPainter &painter, double opacity);
    void updateCursor(double y);

    QPointer<PickerScrollController> m_controller;
    int m_count;
    double m_rowHeight;
    double m_offset = 0;
    int m_centreRow = 0;
    std::optional<double> m_pendingTarget;
    quint64 m_settleGeneration = 0;
    quint64 m_settleCounter = 0;
    QVariantAnimation *m_animation = nullptr;
    std::function<void()> m_animationEnd;
    std::function<QString(int)> m_text;
    std::function<bool(int)> m_disabled;
    std::function<PickerRowLook(int)> m_look;
    std::function<void(int)> m_onSelected;
    double m_offCentreOpacity = 1.0;
    bool m_scaleToFit = false;
    // Pointer.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    double m_pressOffset = 0;
};
