#pragma once
// Full pages over the whole window: what the touch and television layouts
// (and a window too narrow for a dialog) show instead of a dialog. A page
// route is a modal layer of the window whose card is the page itself, as
// large as the window and kept so when the window changes size. It ends with
// closeCommonDialog(widget inside, value) or through the page frame's back
// button (no value).
//
// PageFrame is a page's usual surface: a title bar (back arrow, centred
// title, actions at the end, an optional thin progress line along its
// bottom edge) over the body, in the settings look.
#include <QFuture>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

class ElidedLabel;
class QProgressBar;
class QAbstractButton;

class PageFrame : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        bool showBack = true;       // the route's own back button
        QList<QWidget *> actions;   // at the end of the title bar
        bool transparentBar = false;  // the bar on the page's background, no border line
        QVariant backValue;           // what the back button closes the route with (none by default)
    };
    PageFrame(QWidget *body, Options options, QWidget *parent = nullptr);

    QWidget *body() const { return m_body; }
    QAbstractButton *backButton() const { return m_back; }
    QString title() const;
    void setTitle(const QString &title);
    // The thin progress line under the title bar (indeterminate).
    void setProgressShown(bool shown);
    bool progressShown() const;

    static constexpr int barHeight = 56;

private:
    QWidget *m_body;
    QAbstractButton *m_back = nullptr;
    ElidedLabel *m_title = nullptr;
    QProgressBar *m_progress = nullptr;
};

// Pushes page as a full-window route over context's window. The future ends
// when the route has been popped, with the value it was closed with (none
// from the back button or the remote's back key).
QFuture<QVariant> pushPageRoute(QWidget *context, QWidget *page);
