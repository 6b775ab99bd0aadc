#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

// The process's one top-level window. Its content is a single page widget;
// replacing a page means replacing that widget.
class AppWindow : public QWidget {
    Q_OBJECT
public:
    static AppWindow *instance();
    static void destroyInstance();  // tests

    void setPage(QWidget *page);  // takes ownership; the old page is deleted
    QWidget *page() const { return m_page; }

    // Whether the window has put its first frame on the screen. That moment
    // is logged ("First frame"), and with TAVLEN_FIRST_FRAME_MARK set in the
    // environment "first frame" is written to stdout for the start-up benchmark.
    bool firstFrameShown() const { return m_firstFrameShown; }
    // Runs task once the window's first frame is on the screen (on the next
    // turn of the loop when it is already there): work that the first frame
    // need not wait for. Makes no window.
    static void afterFirstFrame(std::function<void()> task);
    static void resetFirstFrameTasks();  // tests

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AppWindow(QWidget *parent = nullptr);
    QPointer<QWidget> m_page;
    bool m_firstFramePending = false;
    bool m_firstFrameShown = false;
};
