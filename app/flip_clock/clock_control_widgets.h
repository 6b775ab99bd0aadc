#pragma once
// The building blocks of the clock page's control rows: a panel drawn with a
// control-surface decoration, an icon button, a labelled button, the
// time-mode switch and the QR panel of the mobile-app button.
#include "design/app_icons.h"
#include "flip_clock/control_surface.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <functional>

// Runs then on context's thread once the write has ended, whether it
// succeeded or failed; nothing when context is gone by then.
void whenWritten(QFuture<void> write, QObject *context, std::function<void()> then);

// A rounded panel filled and bordered as its decoration says; its children
// lie inside it.
class ControlPanel : public QWidget {
    Q_OBJECT
public:
    explicit ControlPanel(QWidget *parent = nullptr);
    void setDecoration(const ControlSurfaceDecoration &decoration);
    const ControlSurfaceDecoration &decoration() const { return m_decoration; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ControlSurfaceDecoration m_decoration;
};

// An icon of the Material icon font in a colour, with a hover and press ink.
// A disabled button is drawn faint and takes no input.
class ClockIconButton : public QAbstractButton {
    Q_OBJECT
public:
    ClockIconButton(AppIcons::Icon icon, double iconSize, quint32 color, QSize minimum, QWidget *parent = nullptr);
    AppIcons::Icon icon() const { return m_icon; }
    void setIcon(AppIcons::Icon icon);
    quint32 color() const { return m_color; }
    void setInkRadius(double radius) { m_inkRadius = radius; }
    // The remote-control look: filled at 0.2 of its colour while focused and
    // 0.1 while hovered, a 2-wide outline while focused, corners 8.
    void setTvFocusTheme(bool on);
    bool tvFocusTheme() const { return m_tvFocusTheme; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    AppIcons::Icon m_icon;
    double m_iconSize;
    quint32 m_color;
    QSize m_minimum;
    double m_inkRadius = 8;
    bool m_hovered = false;
    bool m_tvFocusTheme = false;
};

// An icon and a label side by side on a panel of its own (the bottom row).
class ClockLabeledButton : public QAbstractButton {
    Q_OBJECT
public:
    ClockLabeledButton(AppIcons::Icon icon, const QString &label, quint32 color,
                       const ControlSurfaceDecoration &panel, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    const ControlSurfaceDecoration &panel() const { return m_panel; }
    double panelRadius() const { return m_panel.radius * m_scale; }
    void setScale(double scale);
    QSize sizeHint() const override;

    static constexpr double iconSize = 20;
    static constexpr double labelSize = 16;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QFont labelFont() const;
    AppIcons::Icon m_icon;
    QString m_label;
    quint32 m_color;
    ControlSurfaceDecoration m_panel;
    double m_scale = 1;
    bool m_hovered = false;
};

// The two-way switch between the system time and a custom display time.
class TimeModeSelector : public QWidget {
    Q_OBJECT
public:
    // page: whose existence the awaited steps check; rebuild: asks the page
    // for a rebuild once the stored mode changed.
    TimeModeSelector(QWidget *page, std::function<void()> rebuild, bool compact = false, QWidget *parent = nullptr);

    // Which segment is selected: the custom time while "customTimeMode" is on.
    bool customSelected() const;
    QAbstractButton *systemSegment() const { return m_system; }
    QAbstractButton *customSegment() const { return m_custom; }
    ControlPanel *panel() const { return m_panel; }

    // The default start the picker offers when none is stored.
    static QDateTime defaultCustomStart();

private:
    void onSystemTapped();
    void onCustomTapped();
public:
    // The switch exists in time mode outside a focus session.
    static bool _canSelectTimeSource();

private:

    QPointer<QWidget> m_page;
    std::function<void()> m_rebuild;
    ControlPanel *m_panel;
    QAbstractButton *m_system;
    QAbstractButton *m_custom;
};

// The content of the mobile-app button's tooltip: the QR picture at 256 x 256
// and three lines under it (the tooltip pads it).
class QrCodePanel : public QWidget {
    Q_OBJECT
public:
    explicit QrCodePanel(QWidget *parent = nullptr);
    // The asset picture; when it is missing or cannot be read (logged once),
    // a code of the product site made here.
    static QImage qrPicture();
    // The asset picture at path, or a code of the product site when it is
    // missing or unreadable (then logged).
    static QImage loadQrPicture(const QString &path);
    QSize sizeHint() const override;

    static constexpr int kPictureSize = 256;

protected:
    void paintEvent(QPaintEvent *event) override;
};
