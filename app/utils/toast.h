#pragma once
#include "design/app_icons.h"
#include "design/overlay_host.h"

#include <QFuture>
#include <QPointer>
#include <optional>

// A short message in a dark rounded box in the middle of the window for
// 1.8 seconds (or a given time). It never takes input; a newer toast replaces it at once.
class AppToast {
public:
    static constexpr int showMs = 1800;
    static constexpr int fadeInMs = 140;

    // Shows the trimmed text (nothing for an empty one) over context's window
    // for durationMs (a long notice that names a folder needs longer).
    static void show(QWidget *context, const QString &text, int durationMs = showMs);
    // The toast on screen, if any.
    static QWidget *current();
    static QString currentText();
};

// The view of one toast: covers the window, draws the box centred.
class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(const QString &text);
    QString text() const { return m_text; }
    // The box in the view's coordinates (at full size).
    QRectF boxRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    double m_progress = 0;
};

// A light box with an icon and a text, shown as a modal layer for a given
// time; the future completes when it has gone. It cannot be closed earlier.
class IconTip : public OverlayLayer {
    Q_OBJECT
public:
    IconTip(QWidget *context, const QString &text, int durationMs, AppIcons::Icon icon,
            std::optional<quint32> iconColor, double minWidth);

    QFuture<void> future() const { return m_future; }
    QString text() const { return m_text; }

protected:
    void showEvent(QShowEvent *event) override;
    void progressChanged(double progress) override;

private:
    friend QFuture<void> showIconTips(QWidget *, const QString &, int, AppIcons::Icon, std::optional<quint32>,
                                      double);
    void startTimer();

    QString m_text;
    int m_durationMs;
    bool m_timerStarted = false;
    QFuture<void> m_future;
};

// Opens an icon tip over context's window. Callers use 1000 ms for success
// notes (a check mark) and 2000 ms for errors and hints.
QFuture<void> showIconTips(QWidget *context, const QString &text, int durationMs, AppIcons::Icon icon,
                           std::optional<quint32> iconColor = std::nullopt, double width = 120);
