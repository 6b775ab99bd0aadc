#pragma once
// The prompt behind the "System screensaver" button when the screensaver file
// is not the user's screensaver: how to install it by hand, and a button that
// shows the file in the file manager. Its texts can be selected and copied.
// The page shows it in the button's tooltip and decides what the buttons do.
#include <QAbstractButton>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;

class ScreensaverInstallPrompt : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;
    static constexpr quint32 kCloseText = 0xFF616161;   // grey 700
    static constexpr quint32 kEnterFill = 0xFF2374D9;

    // message: the first line; steps: the install steps; onClose and onEnter:
    // the two buttons. Without onEnter there is only the Close button (a
    // system without a screensaver file has no folder to show).
    ScreensaverInstallPrompt(const QString &message, const QStringList &steps, std::function<void()> onClose,
                             std::function<void()> onEnter, QWidget *parent = nullptr);

    QLabel *message() const { return m_message; }
    QList<QLabel *> steps() const { return m_steps; }
    QAbstractButton *closeButton() const { return m_close; }
    QAbstractButton *enterButton() const { return m_enter; }  // nullptr without onEnter

    // As wide as its longest line, at most kMaxWidth; as tall as its content.
    QSize sizeHint() const override;

    // The prompt's text style: 14, the system face of the Chinese Windows UI.
    static QFont promptFont();

private:
    QLabel *m_message;
    QList<QLabel *> m_steps;
    QAbstractButton *m_close;
    QAbstractButton *m_enter = nullptr;
};
