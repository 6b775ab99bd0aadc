#pragma once
#include <QColor>
#include <QMargins>
#include <QAbstractButton>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class OverlayLayer;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// The overlays of one window: modal layers (dialogs, tips, the loading
// overlay), stacked in the order they opened, and floating views (the toast)
// above them all. Every layer covers the whole window; the host keeps them
// sized with the window and above its page, also when the page is replaced.
class OverlayHost : public QObject {
    Q_OBJECT
public:
    // The host of the context's top-level window, made on first use.
    // nullptr without a context.
    static OverlayHost *of(const QWidget *context);

    QWidget *window() const { return m_window; }
    // The open modal layers, bottom to top (closing ones are gone already).
    QList<OverlayLayer *> layers() const;
    OverlayLayer *top() const;

    // A view above every layer that never takes input (the toast). It covers
    // the window and is deleted with it.
    void addFloating(QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class OverlayLayer;
    explicit OverlayHost(QWidget *window);
    void attach(OverlayLayer *layer);
    void detach(OverlayLayer *layer);
    void restack();

    QWidget *m_window;
    QList<QPointer<OverlayLayer>> m_layers;
    QList<QPointer<QWidget>> m_floating;
};

// A modal layer: a barrier over the whole window and a card centred on it.
// Clicks and keys never reach what lies under it; Tab cycles inside it.
// It opens with a short fade and ends through finish(), which reports the
// result once and removes the layer.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    explicit OverlayLayer(QWidget *context);
    ~OverlayLayer() override;

    void setCard(QWidget *card);  // takes ownership
    QWidget *card() const { return m_card; }

    void setBarrierColor(const QColor &color);
    void setBarrierDismissible(bool dismissible) { m_dismissible = dismissible; }
    bool barrierDismissible() const { return m_dismissible; }
    void setEscapeCloses(bool closes) { m_escapeCloses = closes; }
    // The button Escape presses. Without one, Escape presses the dialog's
    // close button, else its Cancel; with neither, it closes the layer when
    // setEscapeCloses says so and does nothing otherwise.
    void setEscapeButton(QAbstractButton *button) { m_escapeButton = button; }
    QAbstractButton *escapeButton() const;
    // What Escape on the layer does (tests, keys).
    void escapePressed();
    // The least distance between the card and the window's edges.
    void setInsets(const QMargins &insets);
    // Asked before requestClose closes the layer; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_guard = std::move(guard); }
    // Paint a shadow of this elevation under the card's rounded shape.
    void setCardShadow(double radius, double elevation);

    // Shows the layer above the window's other layers and moves the keyboard into it.
    void open();
    // Closes unless the close guard refuses; returns whether it closed.
    bool requestClose(const QVariant &result = {});
    // Closes whatever the guard says. A second call does nothing.
    void finish(const QVariant &result = {});
    bool isFinished() const { return m_finished; }

    // The layer that holds a widget (nullptr outside any layer).
    static OverlayLayer *enclosing(const QObject *object);

    // Entrance and exit without animation (tests that grab, reduced motion).
    static void setReducedMotion(bool reduced);
    static bool reducedMotion();

Q_SIGNALS:
    void finishedWith(const QVariant &result);

protected:
    // The card's place: its size hint, bounded by the window less the
    // insets, centred.
    virtual QRect cardGeometry() const;
    // A click on the barrier (outside the card): closes when dismissible.
    virtual void barrierPressed();
    // Entrance (0..1) and exit (1..0) progress; the barrier and the card
    // fade with it. Subclasses that draw their own card may scale it.
    virtual void progressChanged(double progress);
    double progress() const { return m_progress; }
    // Time of the entrance and exit, milliseconds.
    void setTransitionDuration(int entranceMs, int exitMs);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setProgress(double progress);
    void animateTo(double target, int ms);

    QPointer<OverlayHost> m_host;
    QPointer<QWidget> m_card;
    QRect m_cardPlace;  // where the card was last drawn with its shadow
    QPointer<QWidget> m_previousFocus;
    QPointer<QAbstractButton> m_escapeButton;
    QGraphicsOpacityEffect *m_cardOpacity = nullptr;
    QVariantAnimation *m_animation = nullptr;
    QColor m_barrier;
    QMargins m_insets{40, 24, 40, 24};
    std::function<bool()> m_guard;
    double m_progress = 0;
    double m_shadowRadius = 0, m_shadowElevation = 0;
    int m_entranceMs = 150, m_exitMs = 100;
    bool m_dismissible = false;
    bool m_escapeCloses = false;
    bool m_finished = false;
    bool m_opened = false;
};
