#pragma once
#include "design/overlay_host.h"

#include <QAbstractButton>
#include <QFuture>
#include <QMarginsF>
#include <QSizeF>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class CountdownText;
template <typename T> class QPromise;

// The named options of showCommonDialog.
struct CommonDialogOptions {
    QString title;            // empty: no title row (and so no back or close button)
    double width = 340;       // of the content box
    double height = 420;      // of the content box, not of the whole dialog
    QString okText;           // empty: the text "ok"
    QString cancelText;       // empty: the text "cancel"
    bool showActions = true;  // the Cancel / OK row
    bool showCancel = true;
    bool showSave = true;     // the OK button
    bool destructiveOk = false;  // the OK button filled red (it deletes)
    bool showClose = true;
    bool showBack = false;
    bool barrierDismissible = false;  // a click outside (or Escape) closes without a callback
    double actionHeight = 32;         // the shown row is never lower than 40
    QMarginsF actionMargin{0, 12, 0, 12};
    QMarginsF actionPadding{12, 0, 12, 0};
    QMarginsF contentPadding{8, 8, 8, 8};
    std::optional<QMarginsF> insetPadding;  // none: 40 left and right, 24 above and below
    double fontSize = 14;                   // of both button labels
    // When given, a countdown shows in the action row and the dialog closes
    // itself (as the close button does) once this time has passed since it showed.
    std::optional<std::chrono::milliseconds> duration;

    // Each callback gets the very content control the caller passed in.
    // OK waits for its future; a failed future keeps the dialog open.
    std::function<QFuture<void>(QWidget *content)> onOkPressed;
    std::function<void(QWidget *content)> onCancelPressed;
    std::function<void(QWidget *content)> onClosePressed;  // also when the countdown runs out
    std::function<void(QWidget *content)> onBackPressed;
};

// The one generic modal dialog: an optional title row with back and close
// buttons, a fixed-size box for the caller's content and an optional row of
// Cancel and OK buttons. A layer of its window; it never blocks the loop.
class CommonDialog : public OverlayLayer {
    Q_OBJECT
public:
    CommonDialog(QWidget *context, QWidget *content, CommonDialogOptions options);
    ~CommonDialog() override;

    // Completes when the dialog has closed: empty, or with the value that the
    // content closed it with (closeCommonDialog).
    QFuture<QVariant> future() const;

    QWidget *content() const { return m_content; }
    QWidget *contentBox() const { return m_contentBox; }
    QAbstractButton *okButton() const { return m_ok; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *closeButton() const { return m_close; }
    QAbstractButton *backButton() const { return m_back; }
    CountdownText *countdown() const { return m_countdown; }
    bool okPending() const { return m_okPending; }

    // Heights the layout is built from.
    int titleHeight() const;
    int actionRowHeight() const;    // the row itself, 0 without a row
    int actionStripHeight() const;  // row (or empty strip) with its margins
    // The whole card as asked (before a small window bounds it).
    QSize askedSize() const;

    void pressOk();
    void pressCancel();
    void pressClose();
    void pressBack();

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend QFuture<QVariant> showCommonDialog(QWidget *, QWidget *, CommonDialogOptions);
    void build();
    void startCountdown();
    void closeWith(const std::function<void(QWidget *)> &callback);

    CommonDialogOptions m_options;
    QWidget *m_content;
    QWidget *m_contentBox = nullptr;
    QAbstractButton *m_ok = nullptr;
    QAbstractButton *m_cancel = nullptr;
    QAbstractButton *m_close = nullptr;
    QAbstractButton *m_back = nullptr;
    CountdownText *m_countdown = nullptr;
    std::shared_ptr<QPromise<QVariant>> m_promise;
    bool m_countdownStarted = false;
    bool m_okPending = false;
};

// Opens the dialog over the whole window of context and returns at once; the
// future completes when it closes.
QFuture<QVariant> showCommonDialog(QWidget *context, QWidget *content, CommonDialogOptions options = {});

// A screen's own dialog: the frame (or any surface) as the whole card, at the
// size the screen wants, in a modal layer without title or action rows. The
// frame's close button, or closeCommonDialog from inside, ends it. insetPadding:
// the least distance to the window's edges (none: the common dialog's).
QFuture<QVariant> showFramedDialog(QWidget *context, QWidget *frame, const QSizeF &size,
                                   bool barrierDismissible = false,
                                   std::optional<QMarginsF> insetPadding = std::nullopt);

// What an OK callback returns when it has nothing to wait for.
QFuture<void> okDone();

// Lets a content control close its dialog with a value (the future carries it).
// Returns false when the content is in no open dialog.
bool closeCommonDialog(QWidget *content, const QVariant &value = {});

// Box limits: minimums 0, maximums as given (no height limit when
// constrainHeightOnNonTv is false).
struct DialogConstraints {
    double minWidth = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double minHeight = 0;
    double maxHeight = std::numeric_limits<double>::infinity();
};

// A dialog's size: on the desktop the size asked for, unchanged; on the TV
// platform and the touch layout it is fitted into the screen less the
// inset (at least 160 by 120).
QSizeF constrainedDialogSize(const QWidget *context, double height, double width,
                             const QMarginsF &insetPadding = QMarginsF(40, 24, 40, 24));
DialogConstraints constrainedDialogConstraints(const QWidget *context, double height, double width,
                                               bool constrainHeightOnNonTv = true,
                                               const QMarginsF &insetPadding = QMarginsF(40, 24, 40, 24));
// Scrolling that only the TV platform adds (a vertical scroll view around
// the content); elsewhere the content unchanged.
QWidget *tvOnlyScrollable(QWidget *content);
