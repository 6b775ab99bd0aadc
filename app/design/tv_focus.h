#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// The wrappers screens put around their focusable parts, for the remote
// control of the TV platform: a focus scope, a tap area that also answers
// Space and Enter, and the settings slider.

// On the TV platform: focuses the first focusable control of its content
// once it has shown, lets Select and Enter press the focused button and lets
// the remote's back key (and Escape) pop the route it lies in without a
// result. Elsewhere it holds its content unchanged. The flag is not used.
class TvFocusScope : public QWidget {
    Q_OBJECT
public:
    explicit TvFocusScope(QWidget *content, bool autofocus = false, QWidget *parent = nullptr);
    QWidget *content() const { return m_content; }
    bool remoteControlled() const { return m_tv; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusFirst();
    QWidget *m_content;
    bool m_tv;
    bool m_focused = false;
};

// A tap area over its whole rectangle (also where the content is
// transparent). With ink feedback it shades on hover, focus and press,
// clipped to the corner radius. Space and Enter tap it from the keyboard.
class TvFocusable : public QWidget {
    Q_OBJECT
public:
    TvFocusable(QWidget *content, std::function<void()> onTap, double borderRadius = 0, bool autofocus = false,
                bool inkFeedback = true, QWidget *parent = nullptr);
    QWidget *content() const { return m_content; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void tap();
    QWidget *m_content;
    std::function<void()> m_onTap;
    double m_radius;
    bool m_ink;
    bool m_pressed = false;
};

// The settings slider. It does not keep a value of its own: dragging, a
// click on the track or the arrow keys report the new value (snapped to the
// divisions when given) through the change operation, and the slider shows
// it once its owner passes it back with setValue. Without a change operation
// it is drawn disabled and ignores input.
class TvSlider : public QWidget {
    Q_OBJECT
public:
    struct Options {
        double value = 0;
        double min = 0;
        double max = 1;
        std::optional<int> divisions;  // equal steps to snap to
        QString label;                 // shown over the thumb while dragged
        std::function<void(double)> onChanged;
        std::function<void(double)> onChangeEnd;  // the final value of a drag, click or key
    };

    explicit TvSlider(Options options, QWidget *parent = nullptr);

    double value() const { return m_options.value; }
    void setValue(double value);
    void setLabel(const QString &label);
    void setOnChanged(std::function<void(double)> onChanged);
    const Options &options() const { return m_options; }
    bool isInteractive() const { return bool(m_options.onChanged); }
    bool isDragging() const { return m_dragging; }

    // The value under a point of the widget, snapped.
    double valueAt(double x) const;
    // The value snapped to the divisions and clamped to the bounds.
    double snap(double value) const;
    // Where the thumb's centre stands for a value.
    double thumbX(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void report(double value);
    double trackY() const;
    void applyInteractive();

    Options m_options;
    bool m_dragging = false;
    double m_lastReported = 0;
};
