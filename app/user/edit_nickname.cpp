#include "user/edit_nickname.h"

#include "design/app_theme.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "user/account_form.h"
#include "user/user_manager.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPromise>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {
constexpr char16_t kBadge = 0xea67;
}

namespace NicknameRules {

std::optional<QString> validate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return S::current().nicknameRequired();
    if (trimmed.toUcs4().size() > maxCodePoints)
        return S::current().nicknameTooLong();
    return std::nullopt;
}

int perceivedLength(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString firstCharacters(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        end = int(next);
    }
    return text.left(end);
}

}  // namespace NicknameRules

NicknameField::NicknameField(const QString &initial, const QString &label, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nicknameField"));
    const S &s = S::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, this);
        caption->setTextFormat(Qt::PlainText);
        caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(AppTheme::textSecondary)));
        column->addWidget(caption);
    }
    m_edit = new AccountLineEdit(s.inputNickname(), this);
    m_edit->setObjectName(QStringLiteral("nicknameEdit"));
    m_edit->addAction(materialIcon(kBadge, AppTheme::textSecondary), QLineEdit::LeadingPosition);
    m_edit->setText(NicknameRules::firstCharacters(initial, NicknameRules::maxCharacters));
    column->addWidget(m_edit);
    auto *below = new QHBoxLayout;
    below->setContentsMargins(4, 0, 4, 0);
    auto *tip = new QLabel(s.nicknameEditTip(), this);
    tip->setObjectName(QStringLiteral("nicknameTip"));
    tip->setTextFormat(Qt::PlainText);
    tip->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(AppTheme::textSecondary)));
    below->addWidget(tip, 1);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("nicknameCounter"));
    m_counter->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(AppTheme::textSecondary)));
    below->addWidget(m_counter);
    column->addLayout(below);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { enforceLimit(); });
    connect(m_edit, &QLineEdit::returnPressed, this, &NicknameField::submitted);
    enforceLimit();
    setFocusProxy(m_edit);
}

QString NicknameField::text() const { return m_edit->text(); }

// The limit counts what the user sees: an emoji of several code points is one.
void NicknameField::enforceLimit()
{
    const QString text = m_edit->text();
    int length = NicknameRules::perceivedLength(text);
    if (length > NicknameRules::maxCharacters) {
        const int cursor = m_edit->cursorPosition();
        const QString cut = NicknameRules::firstCharacters(text, NicknameRules::maxCharacters);
        QSignalBlocker block(m_edit);
        m_edit->setText(cut);
        m_edit->setCursorPosition(std::min<int>(cursor, int(cut.size())));
        length = NicknameRules::maxCharacters;
    }
    m_counter->setText(QStringLiteral("%1/%2").arg(length).arg(NicknameRules::maxCharacters));
}

EditNicknamePage::EditNicknamePage(const QString &initialNickname_, QWidget *parent)
    : QWidget(parent), initialNickname(initialNickname_)
{
    setObjectName(QStringLiteral("editNicknamePage"));
    buildSettingsPageTheme().applyTo(this);
    m_state = new _EditNicknamePageState(this);
}

EditNicknamePage::~EditNicknamePage() = default;

_EditNicknamePageState::_EditNicknamePageState(EditNicknamePage *page) : QObject(page), m_page(page)
{
    const S &s = S::of(page);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QFrame(page);
    bar->setObjectName(QStringLiteral("nicknameTitleBar"));
    bar->setStyleSheet(QStringLiteral("QFrame#nicknameTitleBar { background: %1; }").arg(cssColor(0xFFF5F7FA)));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 6, 8, 6);
    auto *title = new QLabel(s.editNickname(), bar);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(cssColor(AppTheme::textPrimary)));
    barRow->addWidget(title, 1);
    m_titleSave = new QPushButton(s.save(), bar);
    m_titleSave->setObjectName(QStringLiteral("nicknameTitleSave"));
    m_titleSave->setProperty("role", "text");
    connect(m_titleSave, &QPushButton::clicked, this, [this] { _save(); });
    barRow->addWidget(m_titleSave);
    outer->addWidget(bar);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 24);
    column->setSpacing(24);
    _controller = new NicknameField(page->initialNickname, s.nickname(), body);
    connect(_controller, &NicknameField::submitted, this, [this] {
        if (!_saving)
            _save();
    });
    column->addWidget(_controller);
    m_save = new BusyButton(s.save(), BusyButton::insteadOfLabel, body);
    m_save->setObjectName(QStringLiteral("nicknameSave"));
    m_save->setMinimumHeight(48);
    connect(m_save, &QPushButton::clicked, this, [this] { _save(); });
    column->addWidget(m_save);
    column->addStretch(1);
    outer->addWidget(AppTheme::verticalScrollArea(body), 1);
    _controller->edit()->setFocus();
    build();
}

void _EditNicknamePageState::build()
{
    m_titleSave->setEnabled(!_saving);
    m_save->setBusy(_saving);
    _controller->setEnabled(!_saving);
}

QFuture<void> _EditNicknamePageState::_save()
{
    if (_saving)
        return QtFuture::makeReadyFuture();
    const QString text = _controller->text();
    if (const auto error = _validateNickname(text)) {
        AppToast::show(m_page->window(), *error);
        return QtFuture::makeReadyFuture();
    }
    _saving = true;
    build();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QPointer<EditNicknamePage> page = m_page;
    whenReady<ErrorInfo>(UserManager::updateNickname(text.trimmed(), SettingsManager::_userToken), this,
                         [this, page, promise](ErrorInfo result) {
                             promise->finish();
                             OverlayLayer *layer = page ? OverlayLayer::enclosing(page) : nullptr;
                             if (!page || (layer && layer->isFinished()))
                                 return;
                             _saving = false;
                             build();
                             const S &s = S::of(page);
                             if (!result.ok()) {
                                 AppToast::show(page->window(),
                                                result.errmsg.isEmpty() ? s.nicknameUpdateFailed() : result.errmsg);
                                 // Signed out by an expired sign-in: the opener follows.
                                 if (!UserManager::isLogin())
                                     closeCommonDialog(page, true);
                                 return;
                             }
                             AppToast::show(page->window(), s.nicknameUpdated());
                             closeCommonDialog(page, true);
                         });
    return promise->future();
}
