// The account page: its rows, the unbind rule and its texts, refresh, the
// sensitive actions behind a password, account deletion, nickname editing
// (dialog and page) and log-out, against the fake account backend.
#include "account_page_fixture.h"

#include "user/account_form.h"
#include "user/change_password.h"
#include "user/edit_nickname.h"
#include "user/user_header_card.h"
#include "utils/loading_overlay.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// ---- Rules without a window -----------------------------------------------------

TEST(AccountPageRules, ErrorTextOfAFailedRequest)
{
    S::load(QLocale(QLocale::English));
    struct Case {
        ErrorInfo result;
        const char *expected;
    } cases[] = {
        {{-28, "server says no"}, "Keep at least one account binding method"},
        {{5, "Nope"}, "Nope"},
        {{-1, "Network error"}, "Network error"},
        {{5, ""}, "Unbind failed(5)"},
        {{500, ""}, "Unbind failed(500)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(_UserInfoPageState::_errorText(c.result, QStringLiteral("Unbind failed")), QString::fromUtf8(c.expected))
            << c.result.errcode;
}

TEST(AccountPageRules, NicknameCheckCountsCodePointsAndTheFieldCountsCharacters)
{
    S::load(QLocale(QLocale::English));
    const QString flag = QString::fromUtf8("🇩🇪");  // two code points, one character
    struct Case {
        QString text;
        std::optional<QString> error;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("Please enter a nickname")},
        {QString(), QStringLiteral("Please enter a nickname")},
        {QString(16, QChar('a')), std::nullopt},
        {QStringLiteral("  ") + QString(16, QChar('a')) + QStringLiteral("  "), std::nullopt},  // trimmed first
        {QString(17, QChar('a')), S::current().nicknameTooLong()},
        {QString::fromUtf8("😀").repeated(16), std::nullopt},  // outside the BMP: once each
        {QString::fromUtf8("😀").repeated(17), S::current().nicknameTooLong()},
        {flag.repeated(8), std::nullopt},
        {flag.repeated(16), S::current().nicknameTooLong()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NicknameRules::validate(c.text), c.error) << c.text.toStdString();
    EXPECT_EQ(NicknameRules::perceivedLength(flag.repeated(16)), 16);
    EXPECT_EQ(NicknameRules::firstCharacters(flag.repeated(3) + "ab", 4), flag.repeated(3) + "a");
}

TEST(AccountPageRules, DisplayNamesAndHeadImageAddresses)
{
    S::load(QLocale(QLocale::English));
    struct Name {
        const char *nickname, *phone, *email, *expected;
    } names[] = {
        {"5byg5LiJ", "138", "a@b.cn", "张三"},
        {"not base64!", "138", "", "not base64!"},
        {"ICAg", "13800138000", "a@b.cn", "13800138000"},  // Base64 of three blanks
        {"", "  ", "a@b.cn", "a@b.cn"},
        {"", " ", " ", "User"},
        {" Amy ", "", "", "Amy"},
    };
    for (const Name &n : names) {
        UserInfo u;
        u.nickname = QString::fromUtf8(n.nickname);
        u.phone = QString::fromUtf8(n.phone);
        u.email = QString::fromUtf8(n.email);
        EXPECT_EQ(UserHeaderCard::_displayName(u), QString::fromUtf8(n.expected)) << n.nickname;
    }
    struct Url {
        std::optional<QString> url;
        bool valid;
    } urls[] = {
        {std::nullopt, false},
        {QStringLiteral(""), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("https://img.example.com/a.png"), true},
        {QStringLiteral("  http://img.example.com/a.png "), true},
        {QStringLiteral("HTTPS://img.example.com/a.png"), false},
        {QStringLiteral("Http://img.example.com/a.png"), false},
        {QStringLiteral("ftp://img.example.com/a.png"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("//img.example.com/a.png"), false},
    };
    for (const Url &u : urls)
        EXPECT_EQ(UserHeaderCard::_isValidImageUrl(u.url), u.valid) << u.url.value_or("(absent)").toStdString();
}

// ---- The page -------------------------------------------------------------------

TEST_F(AccountPageTest, RowsShowTheRecordAndOpeningSendsNothing)
{
    UserInfo u = user(QStringLiteral("13800138000"), QString(), QString(), false);
    u.qq = QStringLiteral("10001");
    signIn(u);
    ASSERT_TRUE(open());
    EXPECT_TRUE(backend->calls.empty()) << "the page shows the record it has";
    EXPECT_EQ(rowValue("nicknameRow"), QString::fromUtf8("张三"));
    EXPECT_EQ(rowValue("weixinRow"), "Not bound");
    EXPECT_EQ(rowValue("phoneRow"), "13800138000");
    EXPECT_EQ(rowValue("emailRow"), "Not bound");
    EXPECT_EQ(rowValue("passwordRow"), "(none)") << "the password row never shows a value";
    EXPECT_EQ(rowAction("passwordRow")->text(), s().setPassword());
    EXPECT_EQ(rowAction("weixinRow")->text(), s().bindWeChat());
    EXPECT_EQ(rowAction("phoneRow")->text(), s().unbind());
    EXPECT_EQ(rowValue("qqRow"), "10001");
    EXPECT_EQ(rowAction("qqRow"), nullptr) << "the QQ row has no button";
    EXPECT_NE(page()->findChild<QWidget *>("accountClose"), nullptr);
    if (const QString path = grabPath("account-page"); !path.isEmpty())
        window->grab().save(path);
    top()->finish();
    settle();

    // With a password and without QQ; a nickname of blanks is "User".
    u.hasPassword = true;
    u.qq.clear();
    u.nickname = QStringLiteral("ICAg");
    signIn(u);
    open();
    EXPECT_EQ(rowAction("passwordRow")->text(), s().modifyPassword());
    EXPECT_EQ(row("qqRow"), nullptr);
    EXPECT_EQ(rowValue("nicknameRow"), "User");
    // Server texts are plain text.
    for (QLabel *label : page()->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST_F(AccountPageTest, UnbindRuleStopsBeforeAnyRequest)
{
    struct Case {
        const char *name;
        UserInfo record;
        const char *row;
        int count;
        bool allowed;
    } cases[] = {
        {"WeChat only", user("", "", "wx1"), "weixinRow", 1, false},
        {"phone and a password only", user("13800138000", "", "", true), "phoneRow", 1, false},
        {"a blank phone does not count", user(" ", "a@b.cn", ""), "emailRow", 1, false},
        {"e-mail only", user("", "a@b.cn", ""), "emailRow", 1, false},
        {"phone and WeChat", user("13800138000", "", "wx1"), "weixinRow", 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.record);
        EXPECT_EQ(_UserInfoPageState::_boundCredentialCount(c.record), c.count);
        open();
        pressRow(c.row);
        if (c.allowed) {
            EXPECT_NE(dialogNamed("unbindWeixinDialog"), nullptr);
            pressInDialog("dialogCancel");
        } else {
            EXPECT_EQ(toast(), s().keepOneBinding());
        }
        EXPECT_TRUE(backend->calls.empty());
        while (top())
            top()->finish(), settle();
    }
    // A blank-only phone still shows as bound, with itself as the value.
    signIn(user(" ", "a@b.cn", ""));
    open();
    EXPECT_EQ(rowValue("phoneRow"), " ");
    EXPECT_EQ(rowAction("phoneRow")->text(), s().unbind());
}

TEST_F(AccountPageTest, WeixinUnbindAsksOnlyForConfirmationThenRefreshes)
{
    signIn(user("13800138000", "", "wx1", false));
    open();
    pressRow("weixinRow");
    ASSERT_NE(dialogNamed("unbindWeixinDialog"), nullptr);
    pressInDialog("dialogConfirm");
    EXPECT_EQ(callNames(), (std::vector<std::string>{"unbindWeixin", "requestUserInfo"}))
        << "no password asked, even without one";
    EXPECT_EQ(backend->calls[0].arguments, QStringList{"tok"});
    EXPECT_EQ(toast(), s().unbindSuccess());
    EXPECT_EQ(changes, 1) << "the refresh reports the change";

    // Failures: the server's -28 and a code without a message.
    for (const auto &[result, expected] :
         {std::pair{ErrorInfo{-28, "x"}, s().keepOneBinding()}, std::pair{ErrorInfo{5, ""}, s().unbindFailed() + "(5)"}}) {
        backend->calls.clear();
        backend->results["unbindWeixin"] = result;
        pressRow("weixinRow");
        pressInDialog("dialogConfirm");
        EXPECT_EQ(callNames(), std::vector<std::string>{"unbindWeixin"});
        EXPECT_EQ(toast(), expected);
    }
    // A click outside is a cancel.
    backend->calls.clear();
    pressRow("weixinRow");
    clickOutside();
    EXPECT_NE(page(), nullptr);
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(AccountPageTest, EmailUnbindTakesTheTrimmedPasswordAndRefusesBlanks)
{
    signIn(user("13800138000", "a@b.cn", ""));
    open();
    pressRow("emailRow");
    ASSERT_NE(dialogNamed("passwordDialog"), nullptr);
    EXPECT_EQ(dialogNamed("passwordDialog")->findChild<QLabel *>("dialogTitle")->text(), s().unbindEmail());
    auto *field = top()->card()->findChild<QLineEdit *>("confirmPassword");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    field->setText("   ");
    pressInDialog("dialogConfirm");
    EXPECT_EQ(toast(), s().passwordRequired()) << "a plain toast in the unbind dialog";
    ASSERT_NE(dialogNamed("passwordDialog"), nullptr) << "the dialog stays";
    field->setText("  secret1 ");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_FALSE(callNames().empty());
    EXPECT_EQ(backend->calls[0].name, "unbindEmailWithPassword");
    EXPECT_EQ(backend->calls[0].arguments, (QStringList{"secret1", "tok"}));
    EXPECT_EQ(toast(), s().unbindSuccess());

    // Cancel sends nothing.
    backend->calls.clear();
    pressRow("phoneRow");
    pressInDialog("dialogCancel");
    EXPECT_TRUE(backend->calls.empty());
    EXPECT_EQ(dialogContent(), page()) << "only the page is left";
}

TEST_F(AccountPageTest, RefreshShowsItsRingAndReportsOnceItIsBack)
{
    signIn(user("13800138000", "", ""));
    open();
    backend->held.insert("requestUserInfo");
    auto *refresh = page()->findChild<QAbstractButton *>("refreshButton");
    ASSERT_TRUE(refresh);
    refresh->click();
    settle();
    EXPECT_TRUE(state()->_refreshing);
    EXPECT_NE(page()->findChild<QWidget *>("refreshRing"), nullptr);
    EXPECT_EQ(page()->findChild<QAbstractButton *>("refreshButton"), nullptr) << "no second refresh meanwhile";
    EXPECT_EQ(changes, 0);
    backend->release("requestUserInfo");
    settle();
    EXPECT_FALSE(state()->_refreshing);
    EXPECT_NE(page()->findChild<QAbstractButton *>("refreshButton"), nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(callNames(), std::vector<std::string>{"requestUserInfo"});
}

TEST_F(AccountPageTest, LogOutClosesThePageAndSignsOutAfterwards)
{
    signIn(user("13800138000", "", ""));
    open();
    page()->findChild<QPushButton *>("logoutButton")->click();
    settle();
    ASSERT_NE(dialogNamed("logoutDialog"), nullptr);
    pressInDialog("dialogCancel");
    EXPECT_TRUE(UserManager::isLogin());
    page()->findChild<QPushButton *>("logoutButton")->click();
    settle();
    pressInDialog("dialogConfirm");
    EXPECT_TRUE(closed.isFinished()) << "the page closes at once";
    EXPECT_TRUE(UserManager::isLogin()) << "the sign-out waits 100 ms";
    timers->advance(99);
    settle();
    EXPECT_TRUE(UserManager::isLogin());
    timers->advance(1);
    ASSERT_TRUE(TestSupport::waitFor([] { return !UserManager::isLogin(); }));
    EXPECT_TRUE(SettingsManager::_userToken.isEmpty());
    ASSERT_TRUE(TestSupport::waitFor([&] {
        timers->advance(50);  // the notification
        return changes == 1;
    }));
}

TEST_F(AccountPageTest, SignedOutPageInvitesToSignInAndTurnsIntoTheAccountPage)
{
    std::function<void(int)> complete;
    PageContents::instance().showLoginDialog = [&](QWidget *context, std::function<void(int)> completed, bool) {
        complete = std::move(completed);
        return showCommonDialog(context, new QWidget);
    };
    open();
    ASSERT_NE(page()->findChild<QWidget *>("accountSignedOut"), nullptr);
    EXPECT_EQ(page()->findChild<QLabel *>("accountTitle")->text(), s().loginYourAccount());
    EXPECT_EQ(page()->findChild<QWidget *>("refreshButton"), nullptr);
    if (const QString path = grabPath("account-page-signed-out"); !path.isEmpty())
        window->grab().save(path);
    page()->findChild<QPushButton *>("signInButton")->click();
    settle();
    ASSERT_TRUE(complete);
    signIn(user("13800138000", "", ""));
    complete(1);
    settle();
    ASSERT_NE(page(), nullptr) << "the same page";
    EXPECT_NE(page()->findChild<QWidget *>("accountSignedIn"), nullptr);
    EXPECT_EQ(changes, 1);
}

// In German the signed-out page's title ("Melden Sie sich bei Ihrem Konto an")
// and every other label show whole.
TEST_F(AccountPageTest, InGermanTheSignedOutPageShowsEveryLabelWhole)
{
    S::load(QLocale(QLocale::German));
    open();
    ASSERT_NE(page(), nullptr);
    expectLabelsWhole(page());
    if (const QString path = grabPath("account-page-signed-out-german"); !path.isEmpty())
        window->grab().save(path);
}

// ---- Deletion -------------------------------------------------------------------

// A backend whose record refresh reports the password that was just set.
class PasswordSettingBackend : public FakeUserBackend {
public:
    QFuture<ErrorInfo> requestUserInfo(const QString &token) override
    {
        if (passwordSet)
            UserManager::_userInfo.hasPassword = true;
        return FakeUserBackend::requestUserInfo(token);
    }
    QFuture<ErrorInfo> updatePassword(const QString &p, const QString &n, const QString &token) override
    {
        passwordSet = true;
        return FakeUserBackend::updatePassword(p, n, token);
    }
    bool passwordSet = false;
};

TEST_F(AccountPageTest, DeletionWithoutAPasswordSetsOneFirstThenAsksForIt)
{
    auto fake = std::make_shared<PasswordSettingBackend>();
    UserManager::setBackend(fake);
    signIn(user("13800138000", "", "", false));
    open();
    page()->findChild<QPushButton *>("deleteAccountButton")->click();
    settle();
    ASSERT_NE(dialogNamed("deleteWarningDialog"), nullptr);
    if (const QString path = grabPath("account-delete-warning"); !path.isEmpty())
        window->grab().save(path);
    pressInDialog("dialogConfirm");
    ASSERT_NE(dialogNamed("setPasswordDialog"), nullptr);
    pressInDialog("dialogConfirm");
    auto *panel = find<_PasswordResetPanel>("passwordPanel");
    ASSERT_TRUE(panel);
    type("newPassword", "abc12345");
    type("repeatNewPassword", "abc12345");
    press("passwordConfirm");
    settle();
    ASSERT_NE(dialogNamed("deletePasswordDialog"), nullptr) << "after the panel and a refresh";
    std::vector<std::string> names;
    for (const auto &c : fake->calls)
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"updatePassword", "requestUserInfo", "requestUserInfo"}));

    // Blanks: an error notice, the dialog stays.
    auto *field = top()->card()->findChild<QLineEdit *>("confirmPassword");
    if (const QString path = grabPath("account-delete-password"); !path.isEmpty())
        window->grab().save(path);
    field->setText("  ");
    pressInDialog("dialogConfirm");
    EXPECT_EQ(tipText(), s().passwordRequired());
    timers->advance(2000);
    settle();
    ASSERT_NE(dialogNamed("deletePasswordDialog"), nullptr);
    field->setText(" abc12345 ");
    fake->held.insert("deleteAccount");
    pressInDialog("dialogConfirm");
    EXPECT_NE(qobject_cast<LoadingOverlay *>(top()), nullptr);
    EXPECT_EQ(fake->calls.back().arguments, (QStringList{"abc12345", "tok"}));
    fake->release("deleteAccount");
    settle();
    EXPECT_EQ(tipText(), s().deleteAccountSuccess());
    EXPECT_FALSE(closed.isFinished());
    EXPECT_EQ(changes, 1) << "from the refresh after the password was set";
    timers->advance(1000);
    settle();
    EXPECT_TRUE(closed.isFinished()) << "one second after the success";
    EXPECT_EQ(changes, 2);
}

TEST_F(AccountPageTest, DeletionStopsAtEveryCancelWithoutARequest)
{
    struct Case {
        const char *name;
        std::function<void(AccountPageTest &)> steps;
    } cases[] = {
        {"warning cancelled", [](AccountPageTest &t) { t.pressInDialog("dialogCancel"); }},
        {"warning dismissed", [](AccountPageTest &t) { t.clickOutside(); }},
        {"set-password cancelled",
         [](AccountPageTest &t) {
             t.pressInDialog("dialogConfirm");
             t.pressInDialog("dialogCancel");
         }},
        {"panel closed",
         [](AccountPageTest &t) {
             t.pressInDialog("dialogConfirm");
             t.pressInDialog("dialogConfirm");
             t.press("panelClose");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(user("13800138000", "", "", false));
        open();
        page()->findChild<QPushButton *>("deleteAccountButton")->click();
        settle();
        c.steps(*this);
        EXPECT_TRUE(backend->calls.empty());
        EXPECT_EQ(dialogContent(), page()) << "only the page is left";
        top()->finish();
        settle();
    }
    // With a password: its dialog, cancelled or dismissed.
    signIn(user("13800138000", "", "", true));
    open();
    for (bool outside : {false, true}) {
        page()->findChild<QPushButton *>("deleteAccountButton")->click();
        settle();
        pressInDialog("dialogConfirm");
        ASSERT_NE(dialogNamed("deletePasswordDialog"), nullptr);
        if (outside)
            clickOutside();
        else
            pressInDialog("dialogCancel");
        EXPECT_TRUE(backend->calls.empty());
    }
}

TEST_F(AccountPageTest, FailedDeletionShowsOneErrorNotice)
{
    struct Case {
        ErrorInfo result;
        QString expected;
    } cases[] = {
        {{1002, "wrong password, says the server"}, s().invalidPassword()},
        {{-1, "Network error"}, "Network error"},
        {{7, ""}, s().deleteAccountFailed()},
    };
    signIn(user("13800138000", "", "", true));
    open();
    for (const Case &c : cases) {
        backend->results["deleteAccount"] = c.result;
        page()->findChild<QPushButton *>("deleteAccountButton")->click();
        settle();
        pressInDialog("dialogConfirm");
        top()->card()->findChild<QLineEdit *>("confirmPassword")->setText("pw1234");
        pressInDialog("dialogConfirm");
        EXPECT_EQ(tipText(), c.expected);
        timers->advance(2000);
        settle();
        EXPECT_FALSE(closed.isFinished());
    }
    EXPECT_EQ(changes, 0);
}

// ---- Nickname -------------------------------------------------------------------

TEST_F(AccountPageTest, NicknameDialogSavesTheTrimmedNameAndReportsTwice)
{
    signIn(user("13800138000", "", ""));
    open();
    pressRow("nicknameRow");
    ASSERT_NE(dialogNamed("nicknameDialog"), nullptr);
    auto *field = top()->card()->findChild<NicknameField *>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QString::fromUtf8("张三")) << "starts from the decoded name";
    EXPECT_EQ(field->counter()->text(), "2/16");
    if (const QString path = grabPath("account-nickname-dialog"); !path.isEmpty())
        window->grab().save(path);

    // The limit: typed characters beyond 16 are cut; flags pass it but fail the check.
    field->edit()->setText(QString(17, 'x'));
    EXPECT_EQ(field->text(), QString(16, 'x'));
    EXPECT_EQ(field->counter()->text(), "16/16");
    const QString flags = QString::fromUtf8("🇩🇪").repeated(16);
    field->edit()->setText(flags);
    EXPECT_EQ(field->text(), flags);
    pressInDialog("dialogConfirm");
    EXPECT_EQ(toast(), s().nicknameTooLong());
    EXPECT_TRUE(backend->calls.empty());

    // Failures keep the dialog open with the text as typed.
    field->edit()->setText("  Amy  ");
    for (const auto &[result, expected] : {std::pair{ErrorInfo{-28, "x"}, s().keepOneBinding()},
                                           std::pair{ErrorInfo{500, ""}, s().nicknameUpdateFailed() + "(500)"}}) {
        backend->results["updateNickname"] = result;
        pressInDialog("dialogConfirm");
        EXPECT_EQ(toast(), expected);
        ASSERT_NE(dialogNamed("nicknameDialog"), nullptr);
        EXPECT_EQ(field->text(), "  Amy  ");
    }
    EXPECT_EQ(changes, 0);
    backend->results.erase("updateNickname");
    QTest::keyClick(field->edit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(backend->calls.back().name, "updateNickname");
    EXPECT_EQ(backend->calls.back().arguments, (QStringList{"Amy", "tok"}));
    EXPECT_EQ(toast(), s().nicknameUpdated());
    EXPECT_EQ(dialogNamed("nicknameDialog"), nullptr);
    EXPECT_EQ(changes, 2) << "once by the save, once by the edit action";
    EXPECT_EQ(callNames().size(), 3u) << "no refresh after a saved nickname";
}

TEST_F(AccountPageTest, NicknameDialogCancelAndClickOutsideChangeNothing)
{
    signIn(user("13800138000", "", ""));
    open();
    pressRow("nicknameRow");
    pressInDialog("dialogCancel");
    pressRow("nicknameRow");
    clickOutside();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(backend->calls.empty());
    EXPECT_NE(page(), nullptr);
}

TEST_F(AccountPageTest, NicknamePageWithoutTheDialogLayout)
{
    StatManager::overrideLayoutForTests(StatManager::Layout{false, false, false});
    signIn(user("13800138000", "", ""));
    UserInfoPage *p = open();
    ASSERT_TRUE(p);
    pressRow("nicknameRow");
    auto *edit = find<EditNicknamePage>("editNicknamePage");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->initialNickname, QString::fromUtf8("张三"));
    _EditNicknamePageState *st = edit->state();

    st->_controller->edit()->setText("   ");
    st->_save();
    EXPECT_EQ(toast(), s().nicknameRequired());
    EXPECT_TRUE(backend->calls.empty());

    backend->results["updateNickname"] = {500, ""};
    st->_controller->edit()->setText("Bo");
    st->_save();
    settle();
    EXPECT_EQ(toast(), s().nicknameUpdateFailed()) << "the page adds no code";
    backend->results["updateNickname"] = {3, "taken"};
    st->_save();
    settle();
    EXPECT_EQ(toast(), "taken");
    EXPECT_EQ(changes, 0);

    backend->results.erase("updateNickname");
    backend->held.insert("updateNickname");
    st->saveButton()->click();
    EXPECT_TRUE(st->_saving);
    EXPECT_FALSE(st->titleSave()->isEnabled());
    EXPECT_TRUE(st->saveButton()->busy());
    const std::size_t sent = backend->calls.size();
    st->_save();
    EXPECT_EQ(backend->calls.size(), sent) << "one save at a time";
    backend->release("updateNickname");
    settle();
    EXPECT_EQ(toast(), s().nicknameUpdated());
    EXPECT_EQ(find<EditNicknamePage>("editNicknamePage"), nullptr);
    EXPECT_EQ(changes, 1) << "the edit action reports the page's result";
}

}  // namespace
