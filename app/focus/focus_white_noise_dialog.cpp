#include "focus/focus_white_noise_dialog.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/themed_switch.h"
#include "design/tv_focus.h"
#include "focus/focus_texts.h"
#include "focus/focus_white_noise_choice.h"
#include "generated/intl/s.h"
#include "utils/common_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPromise>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

class IconLabel : public QWidget {
public:
    IconLabel(AppIcons::Icon icon, QWidget *parent = nullptr) : QWidget(parent), m_icon(icon) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        AppIcons::paint(p, QRectF(rect()), m_icon, 22, AppTheme::color(0xFF8A8F99));
    }

private:
    AppIcons::Icon m_icon;
};

// The card: its size hint is the dialog's animated size.
class QuickSettingsCard : public QWidget {
public:
    explicit QuickSettingsCard(QWidget *frame, std::function<QSize()> size) : m_size(std::move(size))
    {
        setObjectName(QStringLiteral("focus-white-noise-quick-settings"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(frame);
    }
    QSize sizeHint() const override { return m_size(); }

private:
    std::function<QSize()> m_size;
};

double clampVolume(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

FocusWhiteNoiseDialog::FocusWhiteNoiseDialog(QWidget *context, Values initial, Options options)
    : OverlayLayer(context), m_values(initial), m_options(std::move(options))
{
    setObjectName(QStringLiteral("focus-white-noise-dialog"));
    m_values.volume = clampVolume(m_values.volume);
    m_height = m_values.enabled ? m_options.heightOn : m_options.heightOff;
    setBarrierDismissible(true);
    setEscapeCloses(true);
    setInsets(QMargins(24, 24, 24, 24));
    setCardShadow(AppTheme::dialogRadius, AppTheme::dialogElevation);

    m_switch = new ThemedSwitch;
    m_switch->setObjectName(QStringLiteral("focus-white-noise-dialog-switch"));
    m_switch->setAccessibleName(S::current().focusWhiteNoise());
    m_switch->setChecked(m_values.enabled);
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != m_values.enabled)
            setEnabled(on);
    });
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("focus-white-noise-body"));
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(20, 4, 20, 16);
    bodyLayout->setSpacing(8);

    DesktopDialogFrame::Options o;
    o.title = S::current().focusWhiteNoise();
    o.icon = AppIcons::waves;
    o.headerActions = {m_switch};
    o.expandContent = true;
    m_frame = new DesktopDialogFrame(m_body, o);
    setCard(new QuickSettingsCard(m_frame, [this] {
        const QSizeF s = constrainedDialogSize(this, m_height, m_options.width, QMarginsF(24, 24, 24, 24));
        return QSize(int(std::lround(s.width())), int(std::lround(s.height())));
    }));
    connect(this, &OverlayLayer::finishedWith, this, [this](const QVariant &) {
        if (m_options.closed)
            std::exchange(m_options.closed, {})();
    });
    rebuildBody();
}

TvSlider *FocusWhiteNoiseDialog::slider() const { return m_slider.data(); }

FocusChoiceWrap *FocusWhiteNoiseDialog::choices() const { return m_choices.data(); }

QFuture<void> FocusWhiteNoiseDialog::show()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    connect(this, &OverlayLayer::finishedWith, this, [promise](const QVariant &) {
        if (!promise->future().isFinished())
            promise->finish();
    });
    open();
    return promise->future();
}

QRect FocusWhiteNoiseDialog::cardGeometry() const
{
    if (!card())
        return {};
    const QRect bounds = rect().marginsRemoved(QMargins(24, 24, 24, 24));
    const QSize size = card()->sizeHint().boundedTo(bounds.size().expandedTo(QSize(0, 0)));
    QRect r(QPoint(0, 0), size);
    r.moveCenter(rect().center());
    return r;
}

void FocusWhiteNoiseDialog::notify(Change change)
{
    if (m_options.changed)
        m_options.changed(m_values, change);
}

void FocusWhiteNoiseDialog::setEnabled(bool enabled)
{
    const bool was = m_values.enabled;
    m_values.enabled = enabled;
    if (m_switch->isChecked() != enabled) {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(enabled);
    }
    if (was != enabled) {
        rebuildBody();
        animateHeight();
    }
    notify(Change::enabled);
}

void FocusWhiteNoiseDialog::selectType(int type)
{
    m_values.type = type;
    const bool was = m_values.enabled;
    m_values.enabled = true;
    if (!was) {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(true);
        rebuildBody();
        animateHeight();
    } else if (m_choices) {
        for (QWidget *w : m_choices->choices())
            if (auto *choice = qobject_cast<FocusWhiteNoiseChoice *>(w))
                choice->setSelected(choice->type() == type);
    }
    notify(Change::type);
}

void FocusWhiteNoiseDialog::dragVolume(double volume)
{
    m_values.volume = clampVolume(volume);
    notify(Change::volumeLive);
}

void FocusWhiteNoiseDialog::endVolume(double volume)
{
    m_values.volume = clampVolume(volume);
    notify(Change::volumeEnd);
}

void FocusWhiteNoiseDialog::rebuildBody()
{
    auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_slider = nullptr;
    m_choices = nullptr;
    if (!m_values.enabled)
        return;

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("focus-white-noise-volume-row"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(new IconLabel(AppIcons::volumeDown));
    TvSlider::Options so;
    so.value = m_values.volume;
    so.min = 0;
    so.max = 1;
    so.divisions = 20;
    so.onChanged = [this](double v) {
        if (m_slider)
            m_slider->setValue(v);
        dragVolume(v);
    };
    so.onChangeEnd = [this](double v) { endVolume(v); };
    m_slider = new TvSlider(so);
    m_slider->setObjectName(QStringLiteral("focus-white-noise-volume"));
    rowLayout->addWidget(m_slider, 1);
    rowLayout->addWidget(new IconLabel(AppIcons::volumeUp));
    layout->addWidget(row);

    auto *wrap = new FocusChoiceWrap;
    for (int type = 1; type <= 12; ++type) {
        auto *choice = new FocusWhiteNoiseChoice(type, focusWhiteNoiseName(type), type == m_values.type);
        connect(choice, &QAbstractButton::clicked, this, [this, type] { selectType(type); });
        wrap->addChoice(choice);
    }
    m_choices = wrap;
    QScrollArea *scroll = AppTheme::verticalScrollArea(wrap);
    scroll->setObjectName(QStringLiteral("focus-white-noise-scroll"));
    layout->addWidget(scroll, 1);
}

void FocusWhiteNoiseDialog::animateHeight()
{
    const double target = m_values.enabled ? m_options.heightOn : m_options.heightOff;
    if (m_resize)
        m_resize->stop();
    auto place = [this] {
        if (card())
            card()->setGeometry(cardGeometry());
    };
    if (reducedMotion()) {
        m_height = target;
        place();
        return;
    }
    auto *a = new QVariantAnimation(this);
    a->setStartValue(m_height);
    a->setEndValue(target);
    a->setDuration(resizeMs);
    a->setEasingCurve(QEasingCurve::OutCubic);
    connect(a, &QVariantAnimation::valueChanged, this, [this, place](const QVariant &v) {
        m_height = v.toDouble();
        place();
    });
    m_resize = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}
