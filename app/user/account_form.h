#pragma once
// Pieces the account forms share (sign-in and sign-up, account security,
// password reset and change): the input rules, the error text of a failed
// request, the send-code countdown, a busy submit button and text fields.
// The rules are plain functions, so they are tested without a window.
#include "user/error_info.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QMarginsF>
#include <QVariant>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class PeriodicTimer;
class QLabel;
class QVariantAnimation;

namespace AccountRules {

// Eleven digits, the first 1, the second 3 to 9 (ASCII digits only).
bool isPhone(const QString &text);
// The sign-in and sign-up address: letters, digits and "_.-" before the at
// sign, dotted labels after it and a last part of 2 to 6 letters or digits.
bool isEmail(const QString &text);
// The looser address of the binding form: something, an at sign, something
// with a dot, none of it an at sign or white space.
bool isBindEmail(const QString &text);
// 6 to 16 UTF-16 code units.
bool passwordLengthOk(const QString &password);
// The result's message; without one the fallback directly followed by the
// code in parentheses, "Send failed(-7)".
QString errorText(const ErrorInfo &result, const QString &fallback);

}  // namespace AccountRules

// The wait before another verification code may be asked for: 60 seconds,
// one step a second on the Timers seam. onChanged runs after every step.
class CodeCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int seconds = 60;
    explicit CodeCountdown(std::function<void()> onChanged, QObject *parent = nullptr);
    // (Re)starts at 60.
    void start();
    // Back to 0 at once, the timer stopped.
    void reset();
    qint64 value() const { return m_value; }
    bool running() const;

private:
    std::function<void()> m_onChanged;
    PeriodicTimer *m_timer;
    qint64 m_value = 0;
};

// A small spinning ring; it turns only while shown.
class BusyRing : public QWidget {
    Q_OBJECT
public:
    BusyRing(quint32 color, int size, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 m_color;
    double m_angle = 0;
    QVariantAnimation *m_spin;
};

// The full-width submit button of a form. While busy it is disabled and shows
// a white ring, beside its label (sign-in) or in its place (panels).
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    enum RingPlace { besideLabel, insteadOfLabel };
    BusyButton(const QString &text, RingPlace place, QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool busy() const { return m_busy; }
    void setLabel(const QString &text);
    QString label() const { return m_text; }
    BusyRing *ring() const { return m_ring; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeRing();
    QString m_text;
    RingPlace m_place;
    bool m_busy = false;
    BusyRing *m_ring;
};

// A text field of the account forms. Hidden fields get an eye button at the
// end when asked (tooltips "Show password" / "Hide password").
class AccountLineEdit : public QLineEdit {
    Q_OBJECT
public:
    AccountLineEdit(const QString &hint, QWidget *parent = nullptr);
    // Hides the text; with eye, adds the button that shows it again.
    void makeSecret(bool eye);
    bool secretShown() const { return echoMode() == QLineEdit::Normal; }
    void toggleSecret();
    // A lock at the end of a read-only field.
    void setLockShown(bool shown);
    bool lockShown() const;
    QAction *eyeAction() const { return m_eye; }

private:
    void updateEye();
    QAction *m_eye = nullptr;
    QAction *m_lock = nullptr;
};

// A field with its error line below it (the sign-in form's fields): the rule
// runs only when the form validates, never while typing.
class FormField : public QWidget {
    Q_OBJECT
public:
    using Rule = std::function<QString(const QString &text)>;  // empty: valid
    FormField(AccountLineEdit *edit, Rule rule, QWidget *parent = nullptr);
    AccountLineEdit *edit() const { return m_edit; }
    // Runs the rule and shows its error text (or none); true when valid.
    bool validate();
    QString errorText() const;

private:
    AccountLineEdit *m_edit;
    QLabel *m_error;
    Rule m_rule;
};

// A word that acts as a link (accent colour, pointing hand); Enter and Space
// press it when it has the focus.
class LinkButton : public QPushButton {
    Q_OBJECT
public:
    explicit LinkButton(const QString &text, QWidget *parent = nullptr);
};

// An icon of the Material font as a QIcon, for tool buttons and field actions.
QIcon materialIcon(char16_t codepoint, quint32 color, int size = 20);

// Runs next with the future's result on the UI loop, only while context
// lives (a form that has gone drops the answer). A future without a result
// gives T(); one that failed calls onFailure when given (else next with T()).
template <typename T>
void whenReady(QFuture<T> future, QObject *context, std::function<void(T)> next, std::function<void()> onFailure = {})
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, next, onFailure] {
        watcher->deleteLater();
        const QFuture<T> f = watcher->future();
        T value{};
        try {
            if (f.resultCount() > 0)
                value = f.result();
        } catch (...) {
            if (onFailure)
                return onFailure();
        }
        next(value);
    });
    watcher->setFuture(future);
}
void whenDone(QFuture<void> future, QObject *context, std::function<void()> next);

// A diagnostic line of the account screens: the debug output of debug
// builds, nothing in release builds. Never a token, a password or the record.
void accountDebug(const QString &line);

namespace AccountRules {
// An account as diagnostics may show it: "a***@example.com", "138****8000".
QString maskAccount(const QString &account);
}  // namespace AccountRules

// The account panels' two presentations: in the dialog layout and a window
// at least 640 wide, a card (a click outside dismisses it with no value);
// otherwise a full page route (account_pages.h; its back button leaves with
// no value). The panel's own buttons close either with closeCommonDialog.
bool accountPanelInDialog(QWidget *context);
QFuture<QVariant> showAccountPanelDialog(QWidget *context, QWidget *panel, double maxWidth, const QMarginsF &insets);
// A panel as a full page route with a back arrow (closing with backValue).
QFuture<QVariant> showAccountPanelPage(QWidget *context, QWidget *panel, const QVariant &backValue);
