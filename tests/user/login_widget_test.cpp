#include "sign_in_fixture.h"
#include "common/placeholder_ink.h"
#include "user/account_form.h"
#include "design/app_segmented_control.h"
#include "user/login_widget.h"
#include "settings/page_contents.h"
#include "settings/show_pages.h"
#include "utils/utils.h"
#include "weixin/weixin_manager.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

// ---- Input rules --------------------------------------------------------------

TEST(AccountRules, PhoneAndAddressPatterns)
{
    struct Case {
        const char *text;
        bool phone, email, bindEmail;
    };
    const Case cases[] = {
        {"13800138000", true, false, false},
        {"19912345678", true, false, false},
        {"10012345678", false, false, false},  // second digit 0, 1 or 2
        {"11012345678", false, false, false},
        {"12012345678", false, false, false},
        {"1380013800", false, false, false},   // ten digits
        {"138001380001", false, false, false},  // twelve
        {"13800138000\n", false, false, false},  // a line end is not a match end
        {"1٣800138000", false, false, false},    // only ASCII digits
        {"a@b.cn", false, true, true},
        {"a.b-c_d@mail.example.com", false, true, true},
        {"a@b.c", false, false, true},          // last part of one character
        {"a@b.abcdef", false, true, true},      // six
        {"a@b.abcdefg", false, false, true},    // seven
        {"a+b@x.com", false, false, true},      // '+' only in the looser rule
        {"@x.com", false, false, false},
        {"a@xcom", false, false, false},
        {"a@@x.com", false, false, false},
        {"a b@x.com", false, false, false},
        {"a\u00A0b@x.com", false, false, false},  // a no-break space is white space too
        {"a@x.y.z", false, false, true},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(AccountRules::isPhone(text), c.phone) << c.text;
        EXPECT_EQ(AccountRules::isEmail(text), c.email) << c.text;
        EXPECT_EQ(AccountRules::isBindEmail(text), c.bindEmail) << c.text;
    }
}

TEST(AccountRules, PasswordLengthsErrorTextAndMasking)
{
    EXPECT_FALSE(AccountRules::passwordLengthOk(QString(5, 'a')));
    EXPECT_TRUE(AccountRules::passwordLengthOk(QString(6, 'a')));
    EXPECT_TRUE(AccountRules::passwordLengthOk(QString(16, 'a')));
    EXPECT_FALSE(AccountRules::passwordLengthOk(QString(17, 'a')));
    EXPECT_TRUE(AccountRules::passwordLengthOk(QStringLiteral("😀😀😀")));  // six UTF-16 units

    EXPECT_EQ(AccountRules::errorText({-7, {}}, "Send failed"), "Send failed(-7)");
    EXPECT_EQ(AccountRules::errorText({-7, "busy"}, "Send failed"), "busy");

    EXPECT_EQ(AccountRules::maskAccount(" alice@example.com "), "a***@example.com");
    EXPECT_EQ(AccountRules::maskAccount("13800138000"), "138****8000");
    EXPECT_EQ(AccountRules::maskAccount("abc"), "***");
}

// ---- The form ---------------------------------------------------------------------

class LoginWidgetTest : public SignInTest {
protected:
    LoginWidget *open(bool tip = true)
    {
        form = new LoginWidget([this](int type) { completions.push_back(type); }, tip, window.get());
        form->resize(380, 390);
        form->show();
        settle();
        return form;
    }
    _LoginWidgetState *st() const { return form->state(); }
    QString error(const QString &field) const
    {
        auto *label = find<QLabel>(field + "Error");
        return label && label->isVisible() ? label->text() : QString();
    }
    // Fills the sign-up account step and passes it.
    void toSecondStep(const QString &account = "new@example.com")
    {
        press("toSignup");
        type("signupAccount", account);
        press("signupSubmit");
        ASSERT_EQ(st()->_loginState, LoginState::intputPassword);
    }

    LoginWidget *form = nullptr;
    std::vector<int> completions;
};

TEST_F(LoginWidgetTest, SignInPasswordLengthsAndAccountShapes)
{
    struct Case {
        QString account, password;
        QString accountError, passwordError;
        std::string request;  // none when the form stops
    };
    const Case cases[] = {
        {"a@b.cn", "12345", {}, s().passwordLengthError(), ""},
        {"a@b.cn", "123456", {}, {}, "login"},
        {"a@b.cn", QString(16, 'x'), {}, {}, "login"},
        {"a@b.cn", QString(17, 'x'), {}, s().passwordLengthError(), ""},
        {"a@b.cn", "  1234  ", {}, {}, "login"},  // blanks count at sign-in
        {"", "", s().accountEmpty(), s().passwordEmpty(), ""},
        {"a@b.c", "123456", s().invalidEmailOrPhone(), {}, ""},
        {"a@b.abcdefg", "123456", s().invalidEmailOrPhone(), {}, ""},
        {"10012345678", "123456", s().invalidEmailOrPhone(), {}, ""},
        {" 13800138000 ", "123456", {}, {}, "loginByPhone"},
    };
    for (const Case &c : cases) {
        backend->calls.clear();
        open(false);
        type("loginAccount", c.account);
        type("loginPassword", c.password);
        press("loginSubmit");
        SCOPED_TRACE(c.account.toStdString() + " / " + c.password.toStdString());
        EXPECT_EQ(error("loginAccount"), c.accountError);
        EXPECT_EQ(error("loginPassword"), c.passwordError);
        if (c.request.empty()) {
            EXPECT_TRUE(backend->calls.empty());
        } else {
            ASSERT_EQ(backend->calls.size(), 1u);
            EXPECT_EQ(backend->calls[0].name, c.request);
            // Sent trimmed.
            EXPECT_EQ(backend->calls[0].arguments, QStringList({c.account.trimmed(), c.password.trimmed()}));
        }
        delete form;
        completions.clear();
    }
}

TEST_F(LoginWidgetTest, SignInFailuresMarkTheirField)
{
    struct Case {
        ErrorInfo result;
        QString accountError, passwordError;
    };
    const Case cases[] = {
        {{-2, "no such user"}, s().accountNotExists(), {}},
        {{-3, "wrong"}, {}, s().incorrectPassword()},
        {{1, {}}, {}, s().unknownError()},
        {{500, "<b>Server</b> busy"}, {}, "<b>Server</b> busy"},
    };
    for (const Case &c : cases) {
        backend->results["login"] = c.result;
        open();
        type("loginAccount", "a@b.cn");
        type("loginPassword", "secret1");
        press("loginSubmit");
        EXPECT_EQ(error("loginAccount"), c.accountError) << c.result.errcode;
        EXPECT_EQ(error("loginPassword"), c.passwordError) << c.result.errcode;
        EXPECT_FALSE(st()->_isSubmitting);
        EXPECT_TRUE(completions.empty());
        EXPECT_EQ(edit("loginPassword")->text(), "secret1");  // what was typed stays
        delete form;
    }
    // A server message is shown as plain text.
    EXPECT_EQ(LoginWidget([](int) {}).findChild<QLabel *>("loginPasswordError")->textFormat(), Qt::PlainText);
}

TEST_F(LoginWidgetTest, OneSubmissionAtATimeAndCompletionOnceAfterTheTip)
{
    open(true);
    backend->held.insert("login");
    type("loginAccount", "a@b.cn");
    type("loginPassword", "secret1");
    press("loginSubmit");
    EXPECT_TRUE(st()->_isSubmitting);
    EXPECT_FALSE(st()->submitButton()->isEnabled());
    BusyRing *ring = st()->submitButton()->ring();
    auto *spin = ring->findChild<QVariantAnimation *>();
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(spin->state(), QAbstractAnimation::Running);
    // Enter in the password field while the request runs sends nothing more.
    QTest::keyClick(edit("loginPassword"), Qt::Key_Return);
    settle();
    EXPECT_EQ(backend->calls.size(), 1u);

    backend->release("login");
    settle();
    EXPECT_FALSE(st()->_isSubmitting);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(spin->state(), QAbstractAnimation::Stopped);  // nothing turns once the answer is in
    EXPECT_TRUE(completions.empty());  // the tip shows first
    auto *tip = qobject_cast<IconTip *>(top());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), s().loginSuccess());
    st()->_completeAuthentication(1);  // a late second success (WeChat) changes nothing
    timers->advance(999);
    settle();
    EXPECT_TRUE(completions.empty());
    timers->advance(1);
    settle();
    EXPECT_EQ(completions, std::vector<int>{1});
    timers->advance(5000);
    settle();
    EXPECT_EQ(completions, std::vector<int>{1});
}

TEST_F(LoginWidgetTest, WithoutTheTipCompletionComesAtOnce)
{
    open(false);
    type("loginAccount", "13800138000");
    type("loginPassword", "secret1");
    QTest::keyClick(edit("loginPassword"), Qt::Key_Return);  // Enter submits
    settle();
    EXPECT_EQ(callNames(), std::vector<std::string>{"loginByPhone"});
    EXPECT_EQ(completions, std::vector<int>{1});
    EXPECT_EQ(top(), nullptr);
}

TEST_F(LoginWidgetTest, AnswerAfterTheFormWentIsDropped)
{
    open(true);
    backend->held.insert("login");
    type("loginAccount", "a@b.cn");
    type("loginPassword", "secret1");
    press("loginSubmit");
    delete form;
    backend->release("login");
    settle();
    timers->advance(2000);
    settle();
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(top(), nullptr);
}

// The two sign-up kinds share the form's width; a label longer than its half
// is cut with an ellipsis instead of widening the control.
TEST_F(LoginWidgetTest, SignupKindLabelsAreCutToHalfTheForm)
{
    open();
    form->resize(200, 390);
    press("toSignup");
    auto *kind = find<AppSegmentedControl>("signupKind");
    ASSERT_NE(kind, nullptr);
    const double half = kind->options().minSegmentWidth;
    for (int i = 0; i < kind->count(); ++i) {
        const QString label = kind->options().segments[i];
        ASSERT_GT(QFontMetricsF(kind->segment(i)->font()).horizontalAdvance(label), half * 0.5) << "a long label";
        EXPECT_LE(kind->segment(i)->sizeHint().width(), std::ceil(half)) << label.toStdString();
    }
    EXPECT_LE(kind->sizeHint().width(), form->width());
}

TEST_F(LoginWidgetTest, PhoneSignupWithoutCodeSendsNothing)
{
    open();
    press("toSignup");
    st()->chooseSignupKind(SignupAccountType::phone);
    settle();
    type("signupAccount", "13800138000");
    press("signupSubmit");
    EXPECT_EQ(toast(), s().inputVerificationCode());
    EXPECT_TRUE(backend->calls.empty());
    // Enter in the account field of a phone sign-up moves to the code field.
    QTest::keyClick(edit("signupAccount"), Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), edit("signupCode"));
}

TEST_F(LoginWidgetTest, CodeCountdownRunsSixtyToOneAndStopsOnAKindSwitch)
{
    open();
    press("toSignup");
    st()->chooseSignupKind(SignupAccountType::phone);
    settle();
    auto *send = st()->sendCodeButton();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->text(), s().sendVerificationCode());

    // A number that is not a phone number: a toast, no request.
    type("signupAccount", "12345");
    press("sendCode");
    EXPECT_EQ(toast(), s().invalidPhoneNumber());
    EXPECT_TRUE(backend->calls.empty());

    type("signupAccount", " 13800138000 ");
    press("sendCode");
    EXPECT_EQ(callNames(), (std::vector<std::string>{"checkPhone", "sendSmsCode"}));
    EXPECT_EQ(backend->calls[1].arguments, QStringList({"13800138000", "1"}));
    EXPECT_EQ(toast(), s().verificationCodeSent());
    EXPECT_EQ(window->focusWidget(), edit("signupCode"));
    for (int left = 60; left >= 1; --left) {
        ASSERT_EQ(send->text(), s().resendSeconds(left));
        ASSERT_FALSE(send->isEnabled());
        send->click();  // pressing meanwhile does nothing
        timers->advance(1000);
    }
    EXPECT_EQ(send->text(), s().sendVerificationCode());
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(backend->calls.size(), 2u);

    press("sendCode");
    EXPECT_EQ(send->text(), s().resendSeconds(60));
    timers->advance(3000);
    st()->chooseSignupKind(SignupAccountType::email);
    st()->chooseSignupKind(SignupAccountType::phone);
    settle();
    EXPECT_EQ(st()->_codeCountdown(), 0);
    EXPECT_EQ(st()->sendCodeButton()->text(), s().sendVerificationCode());
    EXPECT_TRUE(st()->sendCodeButton()->isEnabled());
    EXPECT_EQ(edit("signupAccount")->text(), "");  // a new, empty field
}

TEST_F(LoginWidgetTest, SendCodeFailures)
{
    struct Case {
        std::string failing;
        ErrorInfo result;
        QString toast, accountError;
    };
    const Case cases[] = {
        {"checkPhone", {-16, "taken"}, {}, s().phoneAlreadyExists()},
        {"checkPhone", {9, "no"}, {}, "no"},
        {"sendSmsCode", {-16, {}}, s().phoneAlreadyExists(), {}},
        {"sendSmsCode", {-9, {}}, s().sendFailed() + "(-9)", {}},
        {"sendSmsCode", {-9, "limit"}, "limit", {}},
    };
    for (const Case &c : cases) {
        backend->results.clear();
        backend->results[c.failing] = c.result;
        open();
        press("toSignup");
        st()->chooseSignupKind(SignupAccountType::phone);
        settle();
        type("signupAccount", "13800138000");
        press("sendCode");
        SCOPED_TRACE(c.failing + " " + std::to_string(c.result.errcode));
        if (!c.toast.isEmpty())
            EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(error("signupAccount"), c.accountError);
        EXPECT_FALSE(st()->_isSendingCode);
        EXPECT_EQ(st()->_codeCountdown(), 0);
        delete form;
    }
}

TEST_F(LoginWidgetTest, SignupCheckFailuresAndSecondStep)
{
    struct Case {
        SignupAccountType kind;
        QString account;
        ErrorInfo check;
        QString accountError;
    };
    const Case cases[] = {
        {SignupAccountType::email, "", {0, {}}, s().emailEmpty()},
        {SignupAccountType::email, "x@y", {0, {}}, s().invalidEmail()},
        {SignupAccountType::email, "x@y.cn", {-5, "exists"}, s().emailAlreadyExists()},
        {SignupAccountType::email, "x@y.cn", {-16, {}}, s().unknownError()},
        {SignupAccountType::phone, "", {0, {}}, s().invalidPhoneNumber()},
        {SignupAccountType::phone, "13800138000", {-16, {}}, s().phoneAlreadyExists()},
        {SignupAccountType::phone, "13800138000", {-5, "odd"}, "odd"},
    };
    for (const Case &c : cases) {
        backend->results.clear();
        backend->results["checkEmail"] = c.check;
        backend->results["checkPhone"] = c.check;
        open();
        press("toSignup");
        st()->chooseSignupKind(c.kind);
        settle();
        type("signupAccount", c.account);
        if (auto *code = edit("signupCode"))
            code->setText("1234");
        press("signupSubmit");
        EXPECT_EQ(error("signupAccount"), c.accountError) << c.account.toStdString();
        EXPECT_EQ(st()->_loginState, LoginState::intputEmail);
        delete form;
    }
}

TEST_F(LoginWidgetTest, SignupPasswordRulesAndCompletion)
{
    struct Case {
        QString password, repeat;
        QString passwordError, repeatError;
        bool sent;
    };
    const Case cases[] = {
        {"  abc  ", "  abc  ", s().passwordLengthError(), {}, false},  // three characters once trimmed
        {"12345", "12345", s().passwordLengthError(), {}, false},
        {QString(17, 'x'), QString(17, 'x'), s().passwordLengthError(), {}, false},
        {"secret1", "", {}, s().repeatPasswordEmpty(), false},
        {"secret1", "secret2", {}, s().repeatPasswordInconsistency(), false},
        {"secret1", "secret1 ", {}, s().repeatPasswordInconsistency(), false},
        {" secret1 ", " secret1 ", {}, {}, true},
        {QString(16, 'x'), QString(16, 'x'), {}, {}, true},
    };
    for (const Case &c : cases) {
        backend->calls.clear();
        open(false);
        toSecondStep();
        EXPECT_EQ(window->focusWidget(), edit("signupPassword"));
        type("signupPassword", c.password);
        type("signupRepeat", c.repeat);
        QTest::keyClick(edit("signupRepeat"), Qt::Key_Return);
        settle();
        SCOPED_TRACE(c.password.toStdString() + " / " + c.repeat.toStdString());
        EXPECT_EQ(error("signupPassword"), c.passwordError);
        EXPECT_EQ(error("signupRepeat"), c.repeatError);
        if (c.sent) {
            ASSERT_EQ(callNames(), (std::vector<std::string>{"checkEmail", "signup"}));
            EXPECT_EQ(backend->calls[1].arguments, QStringList({"new@example.com", c.password.trimmed()}));
            EXPECT_EQ(completions, std::vector<int>{2});
        } else {
            EXPECT_EQ(callNames(), std::vector<std::string>{"checkEmail"});
            EXPECT_TRUE(completions.empty());
        }
        delete form;
        completions.clear();
    }
}

TEST_F(LoginWidgetTest, PhoneSignupSendsNumberCodeAndPasswordAndShowsItsFailureUnderTheRepeat)
{
    backend->results["signupByPhone"] = {-30, {}};
    open(false);
    press("toSignup");
    st()->chooseSignupKind(SignupAccountType::phone);
    settle();
    type("signupAccount", "13800138000");
    type("signupCode", " 4321 ");
    QTest::keyClick(edit("signupCode"), Qt::Key_Return);
    settle();
    ASSERT_EQ(st()->_loginState, LoginState::intputPassword);
    auto *welcome = find<QLabel>("signupWelcome");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->text().contains("13800138000"));
    type("signupPassword", "secret1");
    type("signupRepeat", "secret1");
    press("signupSubmit");
    EXPECT_EQ(backend->calls.back().name, "signupByPhone");
    EXPECT_EQ(backend->calls.back().arguments, QStringList({"13800138000", "4321", "secret1"}));
    EXPECT_EQ(error("signupRepeat"), s().unknownError());
    EXPECT_TRUE(completions.empty());

    // Back: the first step again, its fields empty, nothing else reset.
    press("signupBack");
    EXPECT_EQ(st()->_loginState, LoginState::intputEmail);
    EXPECT_EQ(st()->_signupAccountType, SignupAccountType::phone);
    EXPECT_EQ(edit("signupAccount")->text(), "");
}

TEST_F(LoginWidgetTest, LinksSwitchFormsAndMoveTheFocus)
{
    open();
    EXPECT_EQ(window->focusWidget(), edit("loginAccount"));
    QTest::keyClick(edit("loginAccount"), Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), st()->submitButton());
    press("toSignup");
    EXPECT_EQ(st()->_loginType, LoginType::signup);
    EXPECT_EQ(window->focusWidget(), edit("signupAccount"));
    EXPECT_EQ(edit("loginAccount"), nullptr);
    press("toLogin");
    EXPECT_EQ(st()->_loginType, LoginType::login);
    EXPECT_EQ(window->focusWidget(), edit("loginAccount"));
}

// ---- The dialog -------------------------------------------------------------------

TEST_F(LoginWidgetTest, DialogClosedByItsButtonCompletesWithoutOnCompleted)
{
    int called = 0;
    QFuture<QVariant> closed = showLoginDialog(window.get(), [&](int) { ++called; });
    settle();
    auto *dialog = qobject_cast<CommonDialog *>(top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->contentBox()->size(), QSize(380, 390));
    EXPECT_EQ(dialog->okButton(), nullptr);
    EXPECT_FALSE(dialog->barrierDismissible());
    ASSERT_NE(dialog->closeButton(), nullptr);
    if (const QString path = grabPath("login_form"); !path.isEmpty())
        dialog->grab().save(path);
    dialog->closeButton()->click();
    settle();
    timers->advance(1000);
    settle();
    EXPECT_TRUE(closed.isFinished());
    EXPECT_EQ(called, 0);
}

TEST_F(LoginWidgetTest, TheSettingsOpenerGetsTrueAfterASignInAndTheDialogCloses)
{
    PageContents::instance().reset();
    QFuture<bool> signedIn = showLoginPage(window.get());
    settle();
    type("loginAccount", "a@b.cn");
    type("loginPassword", "secret1");
    press("loginSubmit");
    timers->advance(1000);  // the success tip
    settle();
    timers->advance(1000);
    settle();
    ASSERT_TRUE(signedIn.isFinished());
    EXPECT_TRUE(signedIn.result());
    EXPECT_EQ(top(), nullptr);
}

TEST_F(LoginWidgetTest, EveryFormFitsTheDialog)
{
    showLoginDialog(window.get(), [](int) {});
    settle();
    auto *state = window->findChild<LoginWidget *>()->state();
    auto check = [&](const char *name) {
        SCOPED_TRACE(name);
        settle();
        QWidget *form = find("loginForm");
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(state->submitButton()->height(), 40);
        for (QObject *child : form->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (w && w->isVisible())
                EXPECT_TRUE(form->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    };
    check("sign-in");
    press("toSignup");
    check("sign-up by e-mail");
    state->chooseSignupKind(SignupAccountType::phone);
    check("sign-up by phone");
    type("signupAccount", "13800138000");
    type("signupCode", "1234");
    press("signupSubmit");
    ASSERT_EQ(state->_loginState, LoginState::intputPassword);
    press("signupSubmit");  // both error lines shown
    check("sign-up password step");
}

// Right to left every field starts its hint at the right, the hints that stay
// English in Arabic ("Email or phone number") as well as the Arabic ones.
TEST_F(LoginWidgetTest, InArabicEveryFieldsHintStartsAtTheRight)
{
    S::load(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    window->setLayoutDirection(Qt::RightToLeft);
    showLoginDialog(window.get(), [](int) {});
    settle();
    auto check = [&](const char *form, int minimum) {
        SCOPED_TRACE(form);
        int fields = 0;
        for (QLineEdit *field : top()->findChildren<QLineEdit *>()) {
            if (!field->isVisible() || field->placeholderText().isEmpty())
                continue;
            SCOPED_TRACE(field->placeholderText().toStdString());
            ++fields;
            EXPECT_TRUE(TestSupport::lineEditInkAtTheRight(field));
        }
        EXPECT_GE(fields, minimum);
    };
    check("sign-in", 2);
    press("toSignup");
    check("sign-up", 1);
    if (const QString path = grabPath("signup_arabic"); !path.isEmpty())
        top()->grab().save(path);
}

// German titles are long ("Melden Sie sich bei Ihrem Konto an"): every label of
// both forms shows whole inside the dialog, wrapped where it must.
TEST_F(LoginWidgetTest, InGermanEveryLabelOfBothFormsShowsWhole)
{
    S::load(QLocale(QLocale::German));
    showLoginDialog(window.get(), [](int) {});
    settle();
    auto *form = window->findChild<LoginWidget *>();
    ASSERT_TRUE(form);
    {
        SCOPED_TRACE("sign-in");
        expectLabelsWhole(form);
    }
    if (const QString path = grabPath("signin_german"); !path.isEmpty())
        top()->grab().save(path);
    press("toSignup");
    SCOPED_TRACE("sign-up");
    expectLabelsWhole(form);
}

TEST_F(LoginWidgetTest, GrabsOfBothSignupSteps)
{
    const QString first = grabPath("signup_phone_step");
    if (first.isEmpty())
        GTEST_SKIP() << "TAVLEN_GRAB_DIR not set";
    showLoginDialog(window.get(), [](int) {});
    settle();
    press("toSignup");
    window->findChild<LoginWidget *>()->state()->chooseSignupKind(SignupAccountType::phone);
    settle();
    type("signupAccount", "13800138000");
    top()->grab().save(first);
    type("signupCode", "1234");
    press("signupSubmit");
    type("signupPassword", "abc");
    press("signupSubmit");
    top()->grab().save(grabPath("signup_password_step"));
}

}  // namespace

namespace {

TEST_F(LoginWidgetTest, WeChatSignInIsOfferedOnlyWhereItCanRun)
{
    open();
    auto *weixin = find<QAbstractButton>("weixinLogin");
#ifdef Q_OS_WIN
    ASSERT_TRUE(weixin);
    EXPECT_TRUE(weixin->isVisible());
#else
    // Its helper is a Windows program: a Linux desktop without it offers no
    // button that could only end in a developer's message.
    ASSERT_FALSE(QFileInfo::exists(Utils::getWendlowExeFile()));
    EXPECT_TRUE(!weixin || !weixin->isVisible());
    EXPECT_FALSE(WeixinManager::signInAvailable());
#endif
}

TEST_F(LoginWidgetTest, EscapeClosesTheSignInDialogAsItsCloseButtonDoes)
{
    int called = 0;
    QFuture<QVariant> closed = showLoginDialog(window.get(), [&](int) { ++called; });
    settle();
    auto *dialog = qobject_cast<CommonDialog *>(top());
    ASSERT_NE(dialog, nullptr);
    // Escape where the keyboard is (the account field), as a user presses it.
    QWidget *focus = window->focusWidget() ? window->focusWidget() : dialog;
    EXPECT_TRUE(dialog->isAncestorOf(focus) || focus == dialog);
    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    timers->advance(1000);
    settle();
    EXPECT_TRUE(closed.isFinished());
    EXPECT_EQ(called, 0);
    EXPECT_EQ(top(), nullptr);
}

}  // namespace
