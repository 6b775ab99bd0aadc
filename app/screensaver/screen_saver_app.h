#pragma once
// The screensaver process's root: the clock page on a page of the main
// settings' background colour, inside the input layer. Ending on input is
// the clock page's own work (ScreensaverInputExit); the layer only keeps the
// keyboard focus and, in the preview, keeps keys from the window's own key
// actions.
#include <QWidget>

class _ScreenSaverInteractionLayer : public QWidget {
    Q_OBJECT
public:
    _ScreenSaverInteractionLayer(bool preview, QWidget *page, QWidget *parent = nullptr);
    bool preview() const { return m_preview; }
    QWidget *page() const { return m_page; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_preview;
    QWidget *m_page;
    bool m_focusAsked = false;
};

class ScreenSaverApp : public QWidget {
    Q_OBJECT
public:
    // body: the clock page (FlipClockPage when none is given).
    explicit ScreenSaverApp(bool preview, QWidget *body = nullptr, QWidget *parent = nullptr);
    const bool preview;
    _ScreenSaverInteractionLayer *layer() const { return m_layer; }
    QWidget *backgroundPage() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_page = nullptr;
    _ScreenSaverInteractionLayer *m_layer = nullptr;
};
