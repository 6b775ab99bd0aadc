#pragma once
// The share dialog: the poster scaled to the window and a button that saves
// it as a PNG file the user places with the system's save dialog.
//
// A save is one sequence on the event loop: capture (after a 20 ms wait, on
// the Timers seam), the save dialog (window-modal, answered through its
// signals), then an atomic write (QSaveFile: an existing file stays as it was
// unless the whole new one is in place). While it runs the button shows a
// spinner and the button and the close button are disabled. When the dialog
// has been closed meanwhile, the chosen file is still written, silently.
#include "focus/focus_cloud_sync_manager.h"
#include "focus/focus_session_record.h"

#include <QByteArray>
#include <QFuture>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FocusShareCard;
class QAbstractButton;
class QScrollArea;

// Opens the dialog over the page's window (a tap outside closes it);
// completes when it has closed.
QFuture<void> showFocusShareDialog(QWidget *page, std::optional<FocusLeaderboardEntry> selfEntry,
                                   QList<FocusSessionRecord> records);

namespace FocusShareDialog {
inline constexpr int maxWidth = 430;
inline constexpr int sideSpace = 18;
inline constexpr int verticalSpace = 20;
inline constexpr int captureWaitMs = 20;
// Writes the bytes to path through QSaveFile; the error's text when that fails.
std::optional<QString> writeFileAtomically(const QString &path, const QByteArray &bytes);
}  // namespace FocusShareDialog

class _FocusShareDialogState;

// The dialog's frame: title row, the poster in a scrolling area, the save button.
class _FocusShareDialog : public QWidget {
    Q_OBJECT
public:
    _FocusShareDialog(QList<FocusSessionRecord> records, std::optional<FocusLeaderboardEntry> selfEntry,
                      double scale, QWidget *parent = nullptr);

    _FocusShareDialogState *state() const { return m_state; }
    FocusShareCard *card() const { return m_card; }
    QAbstractButton *saveButton() const { return m_save; }
    QAbstractButton *closeButton() const { return m_close; }
    // The height the content asks for at its scale.
    int contentHeight() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    _FocusShareDialogState *m_state;
    FocusShareCard *m_card;
    QScrollArea *m_scroll;
    QAbstractButton *m_save;
    QAbstractButton *m_close;
};

class _FocusShareDialogState : public QObject {
    Q_OBJECT
public:
    explicit _FocusShareDialogState(_FocusShareDialog *dialog);

    bool saving = false;
    // How the save finds the poster: the card while the dialog lives.
    QPointer<FocusShareCard> captureKey;

    // The save flow, bound to the save button.
    void _saveImage();
    // The poster as PNG bytes after the capture wait: done(bytes, error).
    void _capturePng(std::function<void(QByteArray bytes, QString error)> done);
    // A toast while the dialog is shown; nothing after it has closed.
    void _showMessage(const QString &text);

Q_SIGNALS:
    void savingChanged(bool saving);
    // A save sequence has ended, whatever its outcome.
    void saveEnded();

private:
    QPointer<_FocusShareDialog> m_dialog;
};
