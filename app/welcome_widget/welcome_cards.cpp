#include "welcome_widget/welcome_cards.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/text_button.h"
#include "generated/intl/s.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr AppIcons::Icon kTipsAndUpdates = 0xe79a;
constexpr quint32 kBulbOrange = 0xFFF78F00;

QFont cardFont()
{
    QFont f = AppTheme::font(14);
    f.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")});
    return f;
}

class BulbIcon : public QWidget {
public:
    explicit BulbIcon(QWidget *parent) : QWidget(parent) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        AppIcons::paint(p, QRectF(rect()), kTipsAndUpdates, 20, AppTheme::color(kBulbOrange));
    }
};

}  // namespace

WelcomeStepBottomWidget::WelcomeStepBottomWidget(std::function<void()> onNext, const QString &stepLabel,
                                                 const QString &buttonText, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("welcomeStepBottom"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new BulbIcon(this));
    m_step = new QLabel(stepLabel, this);
    m_step->setObjectName(QStringLiteral("welcomeStepLabel"));
    m_step->setFont(cardFont());
    row->addWidget(m_step);
    row->addStretch(1);
    m_button = new TextButton(buttonText, TextButton::outlined, 14, this);
    m_button->setObjectName(QStringLiteral("welcomeStepNext"));
    connect(m_button, &QAbstractButton::clicked, this, [onNext = std::move(onNext)] {
        if (onNext)
            onNext();
    });
    row->addWidget(m_button);
}

QString WelcomeStepBottomWidget::stepLabel() const { return m_step->text(); }

WelcomeStepCard::WelcomeStepCard(int step, const QString &text, std::function<void()> onNext, QWidget *parent)
    : QWidget(parent), m_step(step)
{
    setObjectName(QStringLiteral("welcomeStepCard%1").arg(step));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("welcomeStepText"));
    m_text->setFont(cardFont());
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_text);
    const S &s = S::current();
    m_bottom = new WelcomeStepBottomWidget(std::move(onNext), QStringLiteral("%1/%2").arg(step).arg(kSteps),
                                           step == kSteps ? s.closeWizard() : s.goon(), this);
    column->addWidget(m_bottom);
}

QString WelcomeStepCard::text() const { return m_text->text(); }

QString WelcomeSystemScreenWidget::_buildWelcomeText() { return S::current().welcomeSystemScreen(); }

WelcomeSystemScreenWidget::WelcomeSystemScreenWidget(std::function<void()> onNext, QWidget *parent)
    : WelcomeStepCard(1, _buildWelcomeText(), std::move(onNext), parent)
{
}

#define TAVLEN_WELCOME_CARD(Name, step, key)                                                                         \
    Name::Name(std::function<void()> onNext, QWidget *parent)                                                        \
        : WelcomeStepCard(step, S::current().key(), std::move(onNext), parent)                                       \
    {                                                                                                                \
    }

TAVLEN_WELCOME_CARD(WelcomeDesktopWidget, 2, welcomeDesktopWidget)
TAVLEN_WELCOME_CARD(WelcomeMomentSettingsWidget, 3, welcomeMoment)
TAVLEN_WELCOME_CARD(WelcomeCountdownSettingsWidget, 4, welcomeCountdown)
TAVLEN_WELCOME_CARD(WelcomeAudioSettingsWidget, 5, welcomeAudio)
TAVLEN_WELCOME_CARD(WelcomeSkinSettingsWidget, 6, welcomeApperance)
TAVLEN_WELCOME_CARD(WelcomeBasicSettingsWidget, 7, welcomeSettings)
TAVLEN_WELCOME_CARD(WelcomePreviewScreenWidget, 8, welcomePreviewScreen)
#undef TAVLEN_WELCOME_CARD

WelcomeStepCard *makeWelcomeCard(int step, std::function<void()> onNext, QWidget *parent)
{
    switch (step) {
    case 1: return new WelcomeSystemScreenWidget(std::move(onNext), parent);
    case 2: return new WelcomeDesktopWidget(std::move(onNext), parent);
    case 3: return new WelcomeMomentSettingsWidget(std::move(onNext), parent);
    case 4: return new WelcomeCountdownSettingsWidget(std::move(onNext), parent);
    case 5: return new WelcomeAudioSettingsWidget(std::move(onNext), parent);
    case 6: return new WelcomeSkinSettingsWidget(std::move(onNext), parent);
    case 7: return new WelcomeBasicSettingsWidget(std::move(onNext), parent);
    case 8: return new WelcomePreviewScreenWidget(std::move(onNext), parent);
    default: return nullptr;
    }
}
