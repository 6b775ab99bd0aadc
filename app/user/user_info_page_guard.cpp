// The account page's guards of its sensitive actions: a login password must
// exist before it can confirm anything, the password dialog of the unbind
// flows, and the account deletion from warning to closing the page.
#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "user/account_form.h"
#include "user/change_password.h"
#include "user/user_info_page.h"
#include "user/user_manager.h"
#include "utils/common_dialog.h"
#include "utils/loading_overlay.h"
#include "utils/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr quint32 kRedAccent = 0xFFFF5252;
constexpr quint32 kDarkRed = 0xFFB71C1C;
constexpr char16_t kLock = 0xe897;
constexpr char16_t kWarningAmber = 0xf083;
constexpr char16_t kInfoOutline = 0xe88f;

constexpr int kErrorTipMs = 2000;
constexpr int kSuccessTipMs = 1000;

QLabel *iconLabel(char16_t icon, int size, quint32 color)
{
    auto *label = new QLabel;
    label->setFixedSize(size, size);
    QPixmap pm(QSize(size, size) * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    AppIcons::paint(p, QRectF(0, 0, size, size), icon, size, AppTheme::color(color));
    p.end();
    label->setPixmap(pm);
    return label;
}

QLabel *plainLabel(const QString &text, const QString &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

QLabel *dialogTitle(const QString &text)
{
    auto *title = plainLabel(text, QStringLiteral("color: %1; font-size: 18px; font-weight: 600;")
                                       .arg(cssColor(AppTheme::textPrimary)));
    title->setObjectName(QStringLiteral("dialogTitle"));
    return title;
}

void errorNotice(QWidget *context, const QString &text)
{
    showIconTips(context, text, kErrorTipMs, AppIcons::errorOutline, kRedAccent);
}

}  // namespace

QFuture<bool> _UserInfoPageState::_ensurePasswordForSensitiveAction()
{
    if (UserManager::_userInfo.hasPassword)
        return QtFuture::makeReadyFuture(true);
    const S &s = S::of(page());
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto give = [promise](bool value) {
        promise->addResult(value);
        promise->finish();
    };
    whenReady<QVariant>(
        showQuestion(QStringLiteral("setPasswordDialog"), s.setPasswordBeforeSensitiveAction(),
                     s.setPasswordBeforeSensitiveActionDesc(),
                     {{s.cancel(), ActionStyle::cancel, false, QStringLiteral("dialogCancel")},
                      {s.setPassword(), ActionStyle::primary, true, QStringLiteral("dialogConfirm")}}),
        this, [this, give](QVariant answer) {
            if (!answer.toBool())
                return give(false);
            whenReady<QVariant>(showChangePassword(page()), this, [this, give](QVariant changed) {
                if (!changed.toBool() || !mounted())
                    return give(UserManager::_userInfo.hasPassword);
                // Goes on only when the server reports the password now.
                whenDone(_refreshUser(), this, [give] { give(UserManager::_userInfo.hasPassword); });
            });
        });
    return promise->future();
}

QFuture<std::optional<QString>> _UserInfoPageState::passwordDialog(const QString &name, const QString &title,
                                                                   const QString &tip, const DialogAction &submit,
                                                                   bool errorNoticeOnEmpty)
{
    const S &s = S::of(page());
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *tipLabel = plainLabel(tip, QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(AppTheme::textSecondary)));
    tipLabel->setObjectName(QStringLiteral("dialogText"));
    column->addWidget(tipLabel);
    auto *field = new AccountLineEdit(s.passwordRequired(), content);
    field->setObjectName(QStringLiteral("confirmPassword"));
    field->addAction(materialIcon(kLock, AppTheme::textSecondary), QLineEdit::LeadingPosition);
    field->makeSecret(true);
    column->addWidget(field);

    const QFuture<QVariant> dialog =
        showPageDialog(name, dialogTitle(title), AppTheme::verticalScrollArea(content),
                       {{s.cancel(), ActionStyle::cancel, QVariant(), QStringLiteral("dialogCancel")}, submit});
    OverlayLayer *layer = OverlayLayer::enclosing(field);
    QWidget *card = layer ? layer->card() : nullptr;
    QPointer<AccountLineEdit> guard = field;
    auto submitted = [this, guard, card, errorNoticeOnEmpty] {
        if (!guard)
            return;
        const QString password = guard->text().trimmed();
        if (password.isEmpty()) {
            const QString text = S::of(page()).passwordRequired();
            if (errorNoticeOnEmpty)
                errorNotice(page(), text);
            else
                AppToast::show(page()->window(), text);
            return;
        }
        closeCommonDialog(card, password);
    };
    if (card) {
        if (auto *cancel = card->findChild<QPushButton *>(QStringLiteral("dialogCancel")))
            connect(cancel, &QPushButton::clicked, card, [card] { closeCommonDialog(card); });
        if (auto *confirm = card->findChild<QPushButton *>(submit.name))
            connect(confirm, &QPushButton::clicked, field, submitted);
    }
    connect(field, &QLineEdit::returnPressed, field, submitted);
    field->setFocus();
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    whenReady<QVariant>(dialog, this, [promise](QVariant v) {
        const QString text = v.toString();
        promise->addResult(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
        promise->finish();
    });
    return promise->future();
}

QFuture<std::optional<QString>> _UserInfoPageState::_showPasswordConfirmDialog(const QString &tip,
                                                                               const QString &title)
{
    const S &s = S::of(page());
    return passwordDialog(QStringLiteral("passwordDialog"), title, tip,
                          {s.confirm(), ActionStyle::primary, QVariant(), QStringLiteral("dialogConfirm")}, false);
}

QFuture<void> _UserInfoPageState::_showDeleteAccountDialog()
{
    const S &s = S::of(page());
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto done = [promise] { promise->finish(); };

    // The warning: an icon beside the title; the text and a red box.
    auto *title = new QWidget;
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    titleRow->addWidget(iconLabel(kWarningAmber, 24, kRedAccent));
    titleRow->addWidget(dialogTitle(s.deleteAccountTitle()), 1);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *warning = plainLabel(s.deleteAccountWarning(),
                               QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(AppTheme::textSecondary)));
    warning->setObjectName(QStringLiteral("dialogText"));
    column->addWidget(warning);
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("irreversibleBox"));
    box->setStyleSheet(QStringLiteral("QFrame#irreversibleBox { background: %1; border: 1px solid %2;"
                                      " border-radius: 8px; }")
                           .arg(cssColor(AppTheme::color(kRedAccent, 0.08).rgba()),
                                cssColor(AppTheme::color(kRedAccent, 0.45).rgba())));
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 12, 10);
    boxRow->setSpacing(8);
    boxRow->addWidget(iconLabel(kInfoOutline, 18, kDarkRed), 0, Qt::AlignTop);
    boxRow->addWidget(plainLabel(s.irreversibleAction(), QStringLiteral("color: %1; font-size: 13px; font-weight: bold;"
                                                                        " border: none; background: transparent;")
                                                             .arg(cssColor(kDarkRed))),
                      1);
    column->addWidget(box);

    whenReady<QVariant>(
        showPageDialog(QStringLiteral("deleteWarningDialog"), title, content,
                       {{s.cancel(), ActionStyle::cancel, false, QStringLiteral("dialogCancel")},
                        {s.deleteAccountConfirm(), ActionStyle::danger, true, QStringLiteral("dialogConfirm")}}),
        this, [this, done](QVariant answer) {
            if (!answer.toBool())
                return done();
            whenReady<bool>(_ensurePasswordForSensitiveAction(), this, [this, done](bool ok) {
                if (!ok || !mounted())
                    return done();
                const S &s = S::of(page());
                whenReady<std::optional<QString>>(
                    passwordDialog(QStringLiteral("deletePasswordDialog"), s.deleteAccountTitle(),
                                   s.enterPasswordToDelete(),
                                   {s.deleteAccount(), ActionStyle::danger, QVariant(), QStringLiteral("dialogConfirm")},
                                   true),
                    this, [this, done](std::optional<QString> password) {
                        if (!password || password->isEmpty())
                            return done();
                        QPointer<LoadingOverlay> loading = LoadingOverlay::start(page());
                        whenReady<ErrorInfo>(
                            UserManager::deleteAccount(*password, SettingsManager::_userToken), this,
                            [this, done, loading](ErrorInfo result) {
                                if (loading)
                                    loading->dismiss();
                                const S &s = S::of(page());
                                if (!result.ok()) {
                                    errorNotice(page(), result.errcode == 1002 ? s.invalidPassword()
                                                        : !result.errmsg.isEmpty() ? result.errmsg
                                                                                   : s.deleteAccountFailed());
                                    return done();
                                }
                                if (!mounted())
                                    return done();
                                showIconTips(page(), s.deleteAccountSuccess(), kSuccessTipMs, AppIcons::checkCircle,
                                             0xFF07C160);
                                Timers::singleShot(kSuccessTipMs, this, [this, done] {
                                    if (mounted()) {
                                        closeCommonDialog(page());
                                        if (page()->onChanged)
                                            page()->onChanged();
                                    }
                                    done();
                                });
                            },
                            [this, done, loading] {
                                if (loading)
                                    loading->dismiss();
                                errorNotice(page(), S::of(page()).deleteAccountFailed());
                                // The error only: never the password.
                                accountDebug(QStringLiteral("Delete account error: the request failed"));
                                done();
                            });
                    });
            });
        });
    return promise->future();
}
