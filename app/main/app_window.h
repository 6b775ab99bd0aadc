#pragma once
#include <QPointer>
#include <QWidget>

// The process's one top-level window. Its content is a single page widget;
// replacing a page means replacing that widget.
class AppWindow : public QWidget {
    Q_OBJECT
public:
    static AppWindow *instance();
    static void destroyInstance();  // tests

    void setPage(QWidget *page);  // takes ownership; the old page is deleted
    QWidget *page() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit AppWindow(QWidget *parent = nullptr);
    QPointer<QWidget> m_page;
};
