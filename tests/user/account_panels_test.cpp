#include "design/app_segmented_control.h"
#include "sign_in_fixture.h"
#include "user/account_form.h"
#include "user/account_security_panel.h"
#include "user/change_password.h"
#include "user/user_manager.h"

#include <QLabel>
#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PanelTest : public SignInTest {
protected:
    void signIn(bool hasPassword, const QString &phone = {}, const QString &email = {})
    {
        UserManager::_userInfo.id = 7;
        UserManager::_userInfo.hasPassword = hasPassword;
        UserManager::_userInfo.phone = phone;
        UserManager::_userInfo.email = email;
        SettingsManager::_userToken = "tok";
    }
    QStringList segments() const
    {
        auto *c = find<AppSegmentedControl>("passwordModes");
        return c ? c->options().segments : QStringList();
    }
    bool shown(const QString &name) const
    {
        QWidget *w = find(name);
        return w && w->isVisibleTo(window.get());
    }
    void TearDown() override
    {
        accountSecurityPage = {};
        passwordResetPage = {};
        SignInTest::TearDown();
    }
    QVariant closedWith(const QFuture<QVariant> &f) const { return f.isFinished() && f.resultCount() ? f.result() : QVariant(); }
};

// ---- Password panel ---------------------------------------------------------------

TEST_F(PanelTest, PasswordPanelModes)
{
    struct Case {
        const char *name;
        bool signedIn, hasPassword;
        QString phone, email;
        QStringList segments;
        QString title, description, accountHint;
        bool currentShown;
    };
    const S &t = s();
    const Case cases[] = {
        {"forgot", false, false, {}, {}, {t.phoneVerification(), t.emailVerification()}, t.forgetPassword(),
         t.resetPasswordByCodeDesc(), t.phoneNumber(), false},
        {"change, nothing bound", true, true, {}, {}, {}, t.modifyPassword(), t.changePasswordDesc(), {}, true},
        {"change, phone and e-mail bound", true, true, "13800138000", "a@b.cn",
         {t.currentPassword(), t.phoneVerification(), t.emailVerification()}, t.modifyPassword(),
         t.changePasswordDesc(), {}, true},
        {"change, e-mail bound", true, true, {}, "a@b.cn", {t.currentPassword(), t.emailVerification()},
         t.modifyPassword(), t.changePasswordDesc(), {}, true},
        {"set", true, false, "13800138000", {}, {}, t.setPassword(), t.setPasswordDesc(), t.email(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserManager::_userInfo = UserInfo{};
        if (c.signedIn)
            signIn(c.hasPassword, c.phone, c.email);
        QFuture<QVariant> closed = c.signedIn ? showChangePassword(window.get()) : showForgotPassword(window.get());
        settle();
        EXPECT_EQ(segments(), c.segments);
        if (auto *modes = find<AppSegmentedControl>("passwordModes"))  // every segment whole in the panel
            EXPECT_LE(modes->sizeHint().width(), modes->width());
        EXPECT_EQ(find<QLabel>("panelTitle")->text(), c.title);
        EXPECT_EQ(find<QLabel>("panelDescription")->text(), c.description);
        EXPECT_EQ(shown("currentPassword"), c.currentShown);
        EXPECT_EQ(shown("resetAccount"), !c.currentShown);
        EXPECT_EQ(shown("resetCode"), !c.currentShown);
        if (!c.currentShown) {
            EXPECT_EQ(edit("resetAccount")->placeholderText(), c.accountHint);
            EXPECT_FALSE(edit("resetAccount")->isReadOnly());
            EXPECT_EQ(edit("resetAccount")->text(), "");
        }
        if (const QString path = grabPath(QString("password_panel_%1").arg(&c - cases)); !path.isEmpty())
            top()->grab().save(path);
        find<QAbstractButton>("panelClose")->click();
        settle();
        EXPECT_TRUE(closed.isFinished());
        EXPECT_FALSE(closedWith(closed).isValid());  // the close button gives no value
    }
}

TEST_F(PanelTest, PasswordModeSwitchFillsTheBoundAccountAndStopsTheCountdown)
{
    signIn(true, "13800138000", "a@b.cn");
    showChangePassword(window.get());
    settle();
    auto *state = window->findChild<_PasswordResetPanel *>()->state();
    type("newPassword", "newpass1");
    state->_switchMode(_PwdMode::emailReset);
    press("sendCode");
    EXPECT_EQ(backend->calls.back().name, "sendEmailCode");
    EXPECT_EQ(backend->calls.back().arguments, QStringList({"a@b.cn", "3"}));
    EXPECT_EQ(state->sendButton()->text(), s().resendSeconds(60));
    timers->advance(1000);
    EXPECT_EQ(state->sendButton()->text(), s().resendSeconds(59));
    type("resetCode", "1234");

    find<AppSegmentedControl>("passwordModes")->segment(1)->click();  // phone
    settle();
    EXPECT_EQ(state->_mode, _PwdMode::phoneReset);
    EXPECT_EQ(edit("resetAccount")->text(), "13800138000");
    EXPECT_TRUE(edit("resetAccount")->isReadOnly());
    EXPECT_TRUE(static_cast<AccountLineEdit *>(edit("resetAccount"))->lockShown());
    EXPECT_EQ(edit("resetCode")->text(), "");
    EXPECT_EQ(state->_codeCountdown(), 0);
    EXPECT_TRUE(state->sendButton()->isEnabled());
    EXPECT_EQ(edit("newPassword")->text(), "newpass1");
    if (const QString path = grabPath("password_panel_phone_reset"); !path.isEmpty())
        top()->grab().save(path);
}

TEST_F(PanelTest, PasswordSubmitChecks)
{
    struct Case {
        const char *name;
        _PwdMode mode;
        QString current, account, code, password, repeat;
        QString toast;
    };
    const S &t = s();
    const Case cases[] = {
        {"five", _PwdMode::loggedIn, "", "", "", "12345", "12345", t.passwordLengthError()},
        {"seventeen", _PwdMode::loggedIn, "old", "", "", QString(17, 'x'), QString(17, 'x'), t.passwordLengthError()},
        {"trimmed to five", _PwdMode::loggedIn, "old", "", "", " 12345 ", " 12345 ", t.passwordLengthError()},
        {"differ", _PwdMode::loggedIn, "old", "", "", "123456", "1234567", t.repeatPasswordInconsistency()},
        {"no current", _PwdMode::loggedIn, " ", "", "", "123456", "123456", t.inputCurrentPassword()},
        {"phone without code", _PwdMode::phoneReset, "", "13800138000", " ", "123456", "123456", t.inputPhoneAndCode()},
        {"e-mail without code", _PwdMode::emailReset, "", "a@b.cn", "", "123456", "123456", t.inputEmailAndCode()},
    };
    signIn(true, "13800138000", "a@b.cn");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend->calls.clear();
        showChangePassword(window.get());
        settle();
        auto *state = window->findChild<_PasswordResetPanel *>()->state();
        state->_switchMode(c.mode);
        type("currentPassword", c.current);
        edit("resetAccount")->setText(c.account);
        type("resetCode", c.code);
        type("newPassword", c.password);
        type("repeatNewPassword", c.repeat);
        press("passwordConfirm");
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(backend->calls.empty());
        EXPECT_FALSE(state->_busy);
        top()->finish();
        settle();
    }
}

TEST_F(PanelTest, PasswordRequestsAndTheirOutcomes)
{
    struct Case {
        const char *name;
        bool signedIn, hasPassword;
        _PwdMode mode;
        ErrorInfo result;
        std::vector<std::string> calls;
        QStringList arguments;  // of the first call
        QString toast;
        bool closedTrue;
    };
    const S &t = s();
    const Case cases[] = {
        {"change", true, true, _PwdMode::loggedIn, {0, {}}, {"updatePassword", "requestUserInfo"},
         {"old1", "newpass", "tok"}, t.passwordChanged(), true},
        {"set", true, false, _PwdMode::loggedIn, {0, {}}, {"updatePassword", "requestUserInfo"}, {"", "newpass", "tok"},
         t.passwordChanged(), true},
        {"signed-in reset by code", true, true, _PwdMode::phoneReset, {0, {}}, {"resetPasswordByPhone", "requestUserInfo"},
         {"13800138000", "1234", "newpass"}, t.passwordChanged(), true},
        {"forgot by e-mail", false, false, _PwdMode::emailReset, {0, {}}, {"resetPasswordByEmail"},
         {"x@y.cn", "1234", "newpass"}, t.passwordResetSuccess(), true},
        {"refused", true, true, _PwdMode::loggedIn, {-3, {}}, {"updatePassword"}, {"old1", "newpass", "tok"},
         t.modifyFailed() + "(-3)", false},
        {"refused with a message", false, false, _PwdMode::phoneReset, {-4, "code expired"}, {"resetPasswordByPhone"},
         {"13900139000", "1234", "newpass"}, "code expired", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserManager::_userInfo = UserInfo{};
        SettingsManager::_userToken.clear();
        if (c.signedIn)
            signIn(c.hasPassword, "13800138000", "a@b.cn");
        backend->calls.clear();
        backend->results.clear();
        for (const char *op : {"updatePassword", "resetPasswordByPhone", "resetPasswordByEmail"})
            backend->results[op] = c.result;
        QFuture<QVariant> closed = c.signedIn ? showChangePassword(window.get()) : showForgotPassword(window.get());
        settle();
        window->findChild<_PasswordResetPanel *>()->state()->_switchMode(c.mode);
        if (!c.signedIn)
            edit("resetAccount")->setText(c.mode == _PwdMode::phoneReset ? "13900139000" : "x@y.cn");
        type("currentPassword", " old1 ");
        type("resetCode", "1234");
        type("newPassword", "newpass");
        type("repeatNewPassword", "newpass");
        press("passwordConfirm");
        EXPECT_EQ(callNames(), c.calls);
        EXPECT_EQ(backend->calls[0].arguments, c.arguments);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(closedWith(closed), c.closedTrue ? QVariant(true) : QVariant());
        if (!c.closedTrue) {
            top()->finish();
            settle();
        }
    }
}

TEST_F(PanelTest, PasswordSendCodeTakesAnyTextButNotNothing)
{
    showForgotPassword(window.get());
    settle();
    press("sendCode");
    EXPECT_EQ(toast(), s().inputPhoneNumber());
    window->findChild<_PasswordResetPanel *>()->state()->_switchMode(_PwdMode::emailReset);
    press("sendCode");
    EXPECT_EQ(toast(), s().enterEmail());
    EXPECT_TRUE(backend->calls.empty());
    backend->results["sendEmailCode"] = {-8, {}};
    type("resetAccount", " not an address ");
    press("sendCode");
    EXPECT_EQ(backend->calls.back().arguments, QStringList({"not an address", "3"}));
    EXPECT_EQ(toast(), s().sendFailed() + "(-8)");
    EXPECT_TRUE(find<QPushButton>("sendCode")->isEnabled());
}

// ---- Account security panel ---------------------------------------------------------

TEST_F(PanelTest, SecurityPanelModeAndPasswordRows)
{
    struct Case {
        AccountSecurityMode mode;
        QString phone;
        bool hasPassword;
        QString heading, submit;
    };
    const S &t = s();
    const Case cases[] = {
        {AccountSecurityMode::overview, "", false, t.bindPhone(), t.setPasswordAndBind()},
        {AccountSecurityMode::overview, "13800138000", true, t.bindEmail(), t.confirmBind()},
        {AccountSecurityMode::phone, "13800138000", true, t.bindPhone(), t.confirmBind()},
        {AccountSecurityMode::email, "", false, t.bindEmail(), t.setPasswordAndBind()},
    };
    for (const Case &c : cases) {
        signIn(c.hasPassword, c.phone);
        QFuture<QVariant> closed = showAccountSecurityPanel(window.get(), c.mode);
        settle();
        EXPECT_EQ(find<QLabel>("securityHeading")->text(), c.heading);
        EXPECT_EQ(shown("securityPassword"), !c.hasPassword);
        EXPECT_EQ(shown("securityRepeat"), !c.hasPassword);
        EXPECT_EQ(window->findChild<BusyButton *>("securitySubmit")->label(), c.submit);
        if (const QString path = grabPath(QString("security_panel_%1").arg(&c - cases)); !path.isEmpty())
            top()->grab().save(path);
        press(&c - cases == 0 ? "securityBack" : "securityClose");
        EXPECT_EQ(closedWith(closed), QVariant(false));
    }
}

TEST_F(PanelTest, SecurityPanelChecksBeforeAnyRequest)
{
    struct Case {
        AccountSecurityMode mode;
        QString account, code, password, repeat;
        QString toast;
    };
    const S &t = s();
    const Case cases[] = {
        {AccountSecurityMode::phone, "1380013800", "1", "123456", "123456", t.invalidPhoneNumber()},
        {AccountSecurityMode::phone, "12345678901", "1", "123456", "123456", t.invalidPhoneNumber()},
        {AccountSecurityMode::email, "a@bcn", "1", "123456", "123456", t.invalidEmail()},
        {AccountSecurityMode::email, "a b@x.cn", "1", "123456", "123456", t.invalidEmail()},
        {AccountSecurityMode::phone, " 13800138000 ", " ", "123456", "123456", t.inputVerificationCode()},
        {AccountSecurityMode::phone, "13800138000", "1", "12345", "12345", t.passwordLengthError()},
        {AccountSecurityMode::phone, "13800138000", "1", QString(17, 'x'), QString(17, 'x'), t.passwordLengthError()},
        {AccountSecurityMode::email, "a+b@x.y.cn", "1", "123456", "654321", t.repeatPasswordInconsistency()},
    };
    signIn(false);
    for (const Case &c : cases) {
        showAccountSecurityPanel(window.get(), c.mode);
        settle();
        type("securityAccount", c.account);
        type("securityCode", c.code);
        type("securityPassword", c.password);
        type("securityRepeat", c.repeat);
        press("securitySubmit");
        EXPECT_EQ(toast(), c.toast) << c.account.toStdString();
        EXPECT_TRUE(backend->calls.empty());
        top()->finish();
        settle();
    }
}

TEST_F(PanelTest, SecurityPanelSendCode)
{
    struct Case {
        AccountSecurityMode mode;
        std::string failing;
        ErrorInfo result;
        std::vector<std::string> calls;
        QString toast;
    };
    const S &t = s();
    const Case cases[] = {
        {AccountSecurityMode::phone, "checkPhone", {-16, "x"}, {"checkPhone"}, t.phoneAlreadyExists()},
        {AccountSecurityMode::email, "checkEmail", {-5, {}}, {"checkEmail"}, t.emailAlreadyExists()},
        {AccountSecurityMode::phone, "checkPhone", {-5, {}}, {"checkPhone"}, t.sendFailed() + "(-5)"},
        {AccountSecurityMode::email, "checkEmail", {-16, "used"}, {"checkEmail"}, "used"},
        {AccountSecurityMode::phone, "sendSmsCode", {-2, {}}, {"checkPhone", "sendSmsCode"}, t.sendFailed() + "(-2)"},
        {AccountSecurityMode::email, "none", {0, {}}, {"checkEmail", "sendEmailCode"}, t.verificationCodeSent()},
    };
    signIn(true);
    for (const Case &c : cases) {
        backend->calls.clear();
        backend->results.clear();
        backend->results[c.failing] = c.result;
        showAccountSecurityPanel(window.get(), c.mode);
        settle();
        type("securityAccount", c.mode == AccountSecurityMode::phone ? "13800138000" : "a@x.cn");
        press("sendCode");
        EXPECT_EQ(callNames(), c.calls) << c.failing;
        EXPECT_EQ(toast(), c.toast) << c.failing;
        if (c.calls.size() == 2)
            EXPECT_EQ(backend->calls[1].arguments.last(), "4");
        auto *state = window->findChild<_AccountSecurityPanel *>()->state();
        EXPECT_FALSE(state->_busy);
        EXPECT_EQ(state->_codeCountdown(), c.result.ok() ? 60 : 0);
        top()->finish();
        settle();
    }
}

TEST_F(PanelTest, SecurityBindSendsNoPasswordWhenTheAccountHasOneAndClosesAfterTheRefresh)
{
    signIn(true);
    backend->held.insert("requestUserInfo");
    QFuture<QVariant> closed = showAccountSecurityPanel(window.get(), AccountSecurityMode::phone);
    settle();
    type("securityAccount", " 13800138000 ");
    type("securityCode", " 5678 ");
    press("securitySubmit");
    EXPECT_EQ(callNames(), (std::vector<std::string>{"bindPhoneWithCode", "requestUserInfo"}));
    EXPECT_EQ(backend->calls[0].arguments, QStringList({"13800138000", "5678", "(none)", "tok"}));
    EXPECT_FALSE(closed.isFinished());  // not before the record is current
    EXPECT_FALSE(edit("securityAccount")->isEnabled());
    backend->release("requestUserInfo");
    settle();
    EXPECT_EQ(closedWith(closed), QVariant(true));
    EXPECT_EQ(toast(), s().bindSuccess());
}

TEST_F(PanelTest, SecurityBindReadsThePasswordFlagAtSubmit)
{
    signIn(false);
    QFuture<QVariant> closed = showAccountSecurityPanel(window.get(), AccountSecurityMode::email);
    settle();
    type("securityAccount", "a@x.cn");
    type("securityCode", "1");
    type("securityPassword", " secret1 ");
    type("securityRepeat", "secret1");
    backend->results["bindEmailWithCode"] = {-9, {}};
    press("securitySubmit");
    EXPECT_EQ(backend->calls[0].arguments, QStringList({"a@x.cn", "1", "secret1", "tok"}));
    EXPECT_EQ(toast(), s().bindFailed() + "(-9)");
    EXPECT_FALSE(closed.isFinished());

    UserManager::_userInfo.hasPassword = true;  // set meanwhile elsewhere
    backend->calls.clear();
    backend->results.clear();
    press("securitySubmit");
    EXPECT_EQ(backend->calls[0].arguments[2], "(none)");
    EXPECT_EQ(closedWith(closed), QVariant(true));
}

TEST_F(PanelTest, EyeButtonsAndAClickOutside)
{
    signIn(false);
    for (const bool security : {true, false}) {
        SCOPED_TRACE(security ? "security" : "password");
        QFuture<QVariant> closed = security ? showAccountSecurityPanel(window.get(), AccountSecurityMode::phone)
                                            : showChangePassword(window.get());
        settle();
        for (const char *name : security ? std::vector<const char *>{"securityPassword", "securityRepeat"}
                                         : std::vector<const char *>{"newPassword", "repeatNewPassword"}) {
            auto *field = static_cast<AccountLineEdit *>(edit(name));
            ASSERT_NE(field->eyeAction(), nullptr) << name;
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            EXPECT_EQ(field->eyeAction()->toolTip(), s().showPassword());
            field->eyeAction()->trigger();
            EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
            EXPECT_EQ(field->eyeAction()->toolTip(), s().hidePassword());
        }
        QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(TestSupport::waitFor([&] { return closed.isFinished(); }));
        settle();
        EXPECT_FALSE(closedWith(closed).isValid());  // dismissed: no value
        EXPECT_EQ(top(), nullptr);
    }
}

TEST_F(PanelTest, NarrowWindowShowsThePanelAsAPage)
{
    window->resize(600, 700);
    signIn(true);
    QFuture<QVariant> closed = showAccountSecurityPanel(window.get(), AccountSecurityMode::phone);
    settle();
    ASSERT_NE(find("accountPanelPage"), nullptr);
    EXPECT_EQ(find("securityClose"), nullptr);
    press("pageBack");
    EXPECT_EQ(closedWith(closed), QVariant(false));

    closed = showForgotPassword(window.get());
    settle();
    ASSERT_NE(find("accountPanelPage"), nullptr);
    EXPECT_EQ(find("panelClose"), nullptr);
    press("pageBack");
    EXPECT_TRUE(closed.isFinished());
    EXPECT_FALSE(closedWith(closed).isValid());
}

TEST_F(PanelTest, PagesOfTheOtherLayoutsTakeOverWhereNoDialogFits)
{
    struct Opened {
        QString title;
        int mode = -1;
        bool hasPassword = false;
    };
    std::vector<Opened> opened;
    accountSecurityPage = [&](QWidget *, AccountSecurityMode mode) {
        opened.push_back({{}, int(mode), false});
        return QtFuture::makeReadyFuture(QVariant(true));
    };
    passwordResetPage = [&](QWidget *, const QString &title, _PwdMode mode, bool hasPassword) {
        opened.push_back({title, int(mode), hasPassword});
        return QtFuture::makeReadyFuture(QVariant(true));
    };
    signIn(true);

    // Wide enough: the dialogs, never the pages.
    showAccountSecurityPanel(window.get(), AccountSecurityMode::email);
    settle();
    EXPECT_TRUE(opened.empty());
    top()->finish();
    settle();

    window->resize(600, 700);
    QFuture<QVariant> bound = showAccountSecurityPanel(window.get(), AccountSecurityMode::email);
    QFuture<QVariant> changed = showChangePassword(window.get());
    settle();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].mode, int(AccountSecurityMode::email));
    EXPECT_EQ(opened[1].title, s().modifyPassword());
    EXPECT_EQ(opened[1].mode, int(_PwdMode::loggedIn));
    EXPECT_TRUE(opened[1].hasPassword);
    EXPECT_EQ(closedWith(bound), QVariant(true));
    EXPECT_EQ(closedWith(changed), QVariant(true));
    EXPECT_EQ(find("accountPanelPage"), nullptr);

    // A page holding a panel gets the panel's own result.
    _AccountSecurityPanel panel(AccountSecurityMode::phone, false);
    QVariant result;
    panel.onClose = [&](const QVariant &r) { result = r; };
    qobject_cast<QAbstractButton *>(panel.state()->backButton())->click();
    EXPECT_EQ(result, QVariant(false));
}

}  // namespace
