#pragma once
// Editing the nickname: the rule a name must pass, the field both editors
// use (at most 16 characters as the user sees them, with a counter), and the
// full-page editor of layouts without dialogs. The dialog form lives in the
// account page (_UserInfoPageState::_showNicknameDialog).
#include "user/account_form.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class _EditNicknamePageState;

namespace NicknameRules {

constexpr int maxCodePoints = 16;   // what the check allows
constexpr int maxCharacters = 16;   // what the field accepts (grapheme clusters)

// Trimmed; empty: "Please enter a nickname"; over 16 code points: "too long".
std::optional<QString> validate(const QString &text);
// Characters as the user perceives them (extended grapheme clusters).
int perceivedLength(const QString &text);
// The first count perceived characters of text.
QString firstCharacters(const QString &text, int count);

}  // namespace NicknameRules

// The text field of the nickname editors: badge icon in front, the hint
// "Enter a nickname", a counter "n/16" and the note below. Typing beyond 16
// characters is cut back to 16; the check on saving still counts code points.
class NicknameField : public QWidget {
    Q_OBJECT
public:
    explicit NicknameField(const QString &initial, const QString &label = {}, QWidget *parent = nullptr);
    AccountLineEdit *edit() const { return m_edit; }
    QLabel *counter() const { return m_counter; }
    QString text() const;

Q_SIGNALS:
    void submitted();

private:
    void enforceLimit();
    AccountLineEdit *m_edit;
    QLabel *m_counter;
};

class EditNicknamePage : public QWidget {
    Q_OBJECT
public:
    explicit EditNicknamePage(const QString &initialNickname, QWidget *parent = nullptr);
    ~EditNicknamePage() override;

    const QString initialNickname;
    _EditNicknamePageState *state() const { return m_state; }

private:
    _EditNicknamePageState *m_state;
};

class _EditNicknamePageState : public QObject {
    Q_OBJECT
public:
    explicit _EditNicknamePageState(EditNicknamePage *page);

    NicknameField *_controller = nullptr;
    bool _saving = false;

    static std::optional<QString> _validateNickname(const QString &text) { return NicknameRules::validate(text); }
    QFuture<void> _save();
    void build();

    QPushButton *titleSave() const { return m_titleSave; }
    BusyButton *saveButton() const { return m_save; }

private:
    EditNicknamePage *m_page;
    QPointer<QPushButton> m_titleSave;
    QPointer<BusyButton> m_save;
};
