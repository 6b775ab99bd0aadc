#include "utils/countdown_picker/countdown_picker_view.h"
#include "utils/countdown_picker/focus_settings_section.h"

#include "design/app_icons.h"
#include "design/app_segmented_control.h"
#include "design/app_theme.h"
#include "design/elided_label.h"
#include "design/overlay_host.h"
#include "design/themed_switch.h"
#include "generated/intl/s.h"
#include "platform/motion_preference.h"
#include "utils/date_time_picker.h"
#include "utils/time_picker.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr quint32 kRunModeAccent = 0xFF2374D9;
constexpr quint32 kRunModeGroupFill = 0xFFEEF1F5;
constexpr AppIcons::Icon kWindowIcon = 0xe069;       // web_asset
constexpr AppIcons::Icon kPictureInPicture = 0xe911; // picture_in_picture_alt
constexpr AppIcons::Icon kFullscreenIcon = 0xe5d0;   // fullscreen
constexpr AppIcons::Icon kHistoryIcon = 0xe889;      // history
constexpr AppIcons::Icon kArrowDropDown = 0xe5c5;    // arrow_drop_down
constexpr int kTimeCardHeight = 332;                 // the wheels are 320 high
constexpr int kTargetCardHeight = 220;

// The colour part way from a to b.
QColor mix(const QColor &a, const QColor &b, double t)
{
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    QColor out;
    out.setRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                lerp(a.alphaF(), b.alphaF()));
    return out;
}

// One text line's width in a font, raised to the next whole pixel.
int textWidth(const QString &text, const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// A rounded white card with a thin border.
class Card : public QWidget {
public:
    Card(int height, QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(height);
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(6, 6, 6, 6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        AppTheme::paintPlainCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
    }
};

// An icon drawn from the icon font.
class IconView : public QWidget {
public:
    IconView(AppIcons::Icon icon, double size, QWidget *parent) : QWidget(parent), m_icon(icon), m_size(size)
    {
        setFixedSize(int(size), int(size));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        AppIcons::paint(p, QRectF(rect()), m_icon, m_size, m_color);
    }

private:
    AppIcons::Icon m_icon;
    double m_size;
    QColor m_color = AppTheme::color(AppTheme::textSecondary);
};

}  // namespace

// ---------------------------------------------------------------------------
// Run-mode group
// ---------------------------------------------------------------------------

class RunModeOption : public QAbstractButton {
public:
    RunModeOption(DesktopCountdownRunMode mode, AppIcons::Icon icon, const QString &label, QWidget *parent)
        : QAbstractButton(parent), m_mode(mode)
    {
        const QString name = desktopRunModeName(mode);
        setObjectName(QStringLiteral("desktop-run-mode-") + name);
        setFixedHeight(36);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(label);
        auto *content = new QWidget(this);
        content->setObjectName(QStringLiteral("desktop-run-mode-content-") + name);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(6, 0, 6, 0);
        row->setSpacing(6);
        row->addStretch(1);
        m_icon = new IconView(icon, 16, content);
        row->addWidget(m_icon);
        m_label = new ElidedLabel(label, AppTheme::font(12), AppTheme::color(AppTheme::textSecondary), Qt::AlignLeading,
                                  content);
        m_label->setObjectName(QStringLiteral("desktop-run-mode-label-") + name);
        row->addWidget(m_label, 0);
        row->addStretch(1);
        auto *fill = new QHBoxLayout(this);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(content);
    }

    DesktopCountdownRunMode mode() const { return m_mode; }
    // A change of selection eases the raised face and the colours in over
    // 160 ms; it jumps while hidden or when motion is reduced. The animation
    // stops at its end: nothing runs while the group is still.
    void setSelectedMode(bool selected)
    {
        if (selected == m_selected)
            return;  // a running change already heads there
        m_selected = selected;
        m_label->setFont(AppTheme::font(12, selected ? 600 : 400));
        const double target = selected ? 1 : 0;
        if (!isVisible() || OverlayLayer::reducedMotion() || MotionPreference::animationsOff()) {
            if (m_animation)
                m_animation->stop();
            setSelection(target);
            return;
        }
        if (!m_animation) {
            m_animation = new QVariantAnimation(this);
            m_animation->setDuration(160);
            m_animation->setEasingCurve(QEasingCurve::OutCubic);
            connect(m_animation, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant &v) { setSelection(v.toDouble()); });
        }
        m_animation->stop();
        m_animation->setStartValue(m_selection);
        m_animation->setEndValue(target);
        m_animation->start();
    }
    bool selectedMode() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_selection <= 0 && !hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_selection > 0) {
            // The face rises from the group's grey to white, its shadow with it.
            p.save();
            p.setOpacity(m_selection);
            AppTheme::paintShadow(p, r, 8, 1);
            p.restore();
            p.setPen(Qt::NoPen);
            p.setBrush(mix(AppTheme::color(kRunModeGroupFill), QColor(Qt::white), m_selection));
            p.drawRoundedRect(r, 8, 8);
        }
        if (hasFocus()) {
            p.setPen(QPen(AppTheme::color(kRunModeAccent), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, 8, 8);
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    void setSelection(double selection)
    {
        m_selection = selection;
        const QColor c = mix(AppTheme::color(AppTheme::textSecondary), AppTheme::color(kRunModeAccent), selection);
        m_icon->setColor(c);
        m_label->setColor(c);
        update();
    }

    DesktopCountdownRunMode m_mode;
    IconView *m_icon;
    ElidedLabel *m_label;
    QVariantAnimation *m_animation = nullptr;
    bool m_selected = false;
    double m_selection = 0;
};

class RunModeGroup : public QWidget {
public:
    RunModeGroup(_CountdownPickerWidgetState &state, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("desktop-run-mode-group"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(3, 3, 3, 3);
        row->setSpacing(3);
        const S &s = S::current();
        QList<std::tuple<DesktopCountdownRunMode, AppIcons::Icon, QString>> modes = {
            {DesktopCountdownRunMode::currentWindow, kWindowIcon, s.desktopWindowRun()}};
        if (_supportsDesktopCompact(state.widget().type))
            modes.append({DesktopCountdownRunMode::compact, kPictureInPicture, s.desktopCompactRun()});
        modes.append({DesktopCountdownRunMode::fullscreen, kFullscreenIcon, s.desktopFullscreenRun()});
        for (const auto &[mode, icon, label] : modes) {
            auto *option = new RunModeOption(mode, icon, label, this);
            connect(option, &QAbstractButton::clicked, this,
                    [&state, m = mode] { state._selectDesktopRunMode(m); });
            row->addWidget(option, 1);
            m_options.append(option);
        }
        refresh(state);
    }
    void refresh(const _CountdownPickerWidgetState &state)
    {
        for (RunModeOption *option : m_options)
            option->setSelectedMode(option->mode() == state._desktopRunMode());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(kRunModeGroupFill));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QList<RunModeOption *> m_options;
};

// ---------------------------------------------------------------------------
// Preset chips
// ---------------------------------------------------------------------------

class DurationChip : public QAbstractButton {
public:
    DurationChip(int seconds, const QString &label, bool lastUsed, bool selected, QWidget *parent)
        : QAbstractButton(parent), m_seconds(seconds), m_lastUsed(lastUsed)
    {
        setObjectName(QStringLiteral("countdown-duration-chip-%1").arg(seconds));
        setText(label);
        setCheckable(true);
        setChecked(selected);
        setFont(AppTheme::font(14, selected ? 600 : 400));
        setFixedHeight(40);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(label);
        const int icon = lastUsed ? 22 : 0;
        setFixedWidth(textWidth(label, font()) + 32 + icon);
    }
    int seconds() const { return m_seconds; }
    bool lastUsed() const { return m_lastUsed; }

protected:
    void nextCheckState() override {}  // the state decides
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool on = isChecked();
        p.setPen(QPen(on ? AppTheme::color(AppTheme::accent) : AppTheme::color(AppTheme::outline), on ? 1.5 : 1));
        p.setBrush(on ? AppTheme::color(AppTheme::selectedFill) : QColor(Qt::white));
        p.drawRoundedRect(r, 20, 20);
        const QColor ink = on ? AppTheme::color(AppTheme::accent) : AppTheme::color(AppTheme::textPrimary);
        QRectF textRect = QRectF(rect()).adjusted(16, 0, -16, 0);
        if (m_lastUsed) {
            AppIcons::paint(p, QRectF(textRect.left(), 0, 18, height()), kHistoryIcon, 16, ink);
            textRect.setLeft(textRect.left() + 22);
        }
        p.setPen(ink);
        p.setFont(font());
        p.drawText(textRect, Qt::AlignCenter, text());
    }

private:
    int m_seconds;
    bool m_lastUsed;
};

// Children in rows that wrap, 8 apart both ways.
class ChipWrap : public QWidget {
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return QSize(400, place(400, false)); }
    QList<DurationChip *> chips() const { return findChildren<DurationChip *>(QString(), Qt::FindDirectChildrenOnly); }

protected:
    void resizeEvent(QResizeEvent *) override { place(width(), true); }

private:
    int place(int width, bool apply) const
    {
        int x = 0, y = 0, lineHeight = 0;
        for (DurationChip *chip : chips()) {
            if (chip->isHidden() && apply)
                continue;
            const QSize s = chip->size();
            if (x > 0 && x + s.width() > width) {
                x = 0;
                y += lineHeight + 8;
                lineHeight = 0;
            }
            if (apply)
                chip->move(x, y);
            x += s.width() + 8;
            lineHeight = std::max(lineHeight, s.height());
        }
        return y + lineHeight;
    }
};

// ---------------------------------------------------------------------------
// Options row
// ---------------------------------------------------------------------------

namespace {

// A switch scaled into the compact 44 x 40 box.
ThemedSwitch *compactSwitch(QWidget *parent)
{
    auto *s = new ThemedSwitch(parent);
    s->setFixedSize(40, 24);
    return s;
}

class LoopSelector : public QAbstractButton {
public:
    explicit LoopSelector(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("countdown-loop-interval"));
        setFixedHeight(36);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(S::current().interval());
        m_label = new ElidedLabel(S::current().countdownIntervalCompact(), AppTheme::font(12),
                                  AppTheme::color(AppTheme::textSecondary), Qt::AlignLeading, this);
        m_label->setObjectName(QStringLiteral("countdown-loop-interval-label"));
        m_value = new ElidedLabel(QString(), AppTheme::font(14, 600), AppTheme::color(AppTheme::textPrimary),
                                  Qt::AlignLeading, this);
        m_value->setObjectName(QStringLiteral("countdown-loop-interval-value"));
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_value->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setValue(const QString &value)
    {
        m_value->setText(value);
        placeLabels();
    }
    QString value() const { return m_value->text(); }
    // The natural width: label at 12 px + value at 14 px semibold + 42.
    int naturalWidth() const
    {
        return textWidth(S::current().countdownIntervalCompact(), AppTheme::font(12)) +
               textWidth(m_value->text(), AppTheme::font(14, 600)) + 42;
    }

protected:
    void resizeEvent(QResizeEvent *) override { placeLabels(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hasFocus() ? AppTheme::color(AppTheme::accent) : AppTheme::color(AppTheme::outline), 1));
        p.setBrush(underMouse() ? AppTheme::color(AppTheme::hoverFill) : QColor(Qt::white));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        AppIcons::paint(p, QRectF(width() - 26, 0, 20, height()), kArrowDropDown, 20,
                        AppTheme::color(AppTheme::textSecondary));
    }

private:
    void placeLabels()
    {
        const int inner = width() - 12 - 26;
        const int labelW = textWidth(m_label->text(), AppTheme::font(12));
        const int valueW = textWidth(m_value->text(), AppTheme::font(14, 600));
        if (naturalWidth() <= width()) {
            m_label->setFont(AppTheme::font(12));
            m_label->setGeometry(12, 0, labelW, height());
            m_value->setGeometry(12 + labelW + 4, 0, std::max(0, inner - labelW - 4), height());
        } else {
            m_label->setFont(AppTheme::font(11));
            m_label->setGeometry(12, 2, std::max(0, inner), 15);
            m_value->setGeometry(12, 17, std::max(0, std::min(inner, valueW)), 18);
        }
    }

    ElidedLabel *m_label;
    ElidedLabel *m_value;
};

}  // namespace

CountdownOptionsRow::CountdownOptionsRow(_CountdownPickerWidgetState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("countdown-options-row"));
    const S &s = S::current();
    m_loopSwitch = compactSwitch(this);
    m_loopSwitch->setObjectName(QStringLiteral("countdown-loop-switch"));
    m_loopSwitch->setAccessibleName(s.countdownLoopCompact());
    auto *loopLabel = new QLabel(s.countdownLoopCompact(), this);
    loopLabel->setObjectName(QStringLiteral("countdown-loop-label"));
    loopLabel->setFont(AppTheme::font(14));
    m_loopLabel = loopLabel;
    auto *selector = new LoopSelector(this);
    m_selector = selector;
    m_secondsSwitch = compactSwitch(this);
    m_secondsSwitch->setObjectName(QStringLiteral("countdown-show-seconds-switch"));
    m_secondsSwitch->setAccessibleName(s.countdownShowSecondsCompact());
    auto *secondsLabel = new QLabel(s.countdownShowSecondsCompact(), this);
    secondsLabel->setObjectName(QStringLiteral("countdown-show-seconds-label"));
    secondsLabel->setFont(AppTheme::font(14));
    m_secondsLabel = secondsLabel;

    connect(m_loopSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != (m_state.widget().loopInterval > 0))
            m_state.setLoopEnabled(on);
    });
    connect(m_secondsSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != m_state.widget().showSeconds)
            m_state.setShowSeconds(on);
    });
    connect(selector, &QAbstractButton::clicked, this, [this] { openIntervalMenu(); });
    refresh();
}

void CountdownOptionsRow::openIntervalMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("countdown-loop-interval-menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFixedWidth(148);
    // Entries 48 px high whatever the font's height.
    menu->setStyleSheet(
        QStringLiteral("QMenu::item { min-height: 48px; max-height: 48px; padding: 0px 16px 0px 28px; }"));
    const QWidget *win = window();
    menu->setMaximumHeight(int(std::min(0.45 * (win ? win->height() : 600), 320.0)));
    for (const LoopIntervalItem &item : m_state._loopIntervalItems) {
        QAction *action = menu->addAction(item.label);
        action->setCheckable(true);
        action->setChecked(item.checked);
        action->setData(item.value);
        connect(action, &QAction::triggered, this, [this, value = item.value] { m_state.selectLoopInterval(value); });
    }
    menu->popup(m_selector->mapToGlobal(QPoint(0, m_selector->height())));
}

void CountdownOptionsRow::refresh()
{
    const CountdownPickerWidget &w = m_state.widget();
    const bool loop = w.loopInterval > 0;
    {
        const QSignalBlocker a(m_loopSwitch), b(m_secondsSwitch);
        m_loopSwitch->setChecked(loop);
        m_secondsSwitch->setChecked(w.showSeconds);
    }
    static_cast<LoopSelector *>(m_selector)->setValue(m_state._loopIntervalLabel);
    m_selector->setVisible(loop);
    updateGeometry();
    place(width(), true);
}

int CountdownOptionsRow::place(int width, bool apply)
{
    const QFont font14 = AppTheme::font(14);
    const int loopW = 44 + textWidth(S::current().countdownLoopCompact(), font14);
    const int secondsW = 44 + textWidth(S::current().countdownShowSecondsCompact(), font14);
    const bool loop = m_state.widget().loopInterval > 0;
    const int selectorW =
        loop ? std::min(width, static_cast<LoopSelector *>(m_selector)->naturalWidth()) : 0;
    const OptionsRowArrangement arrangement = optionsRowArrangement(width, loopW, secondsW, selectorW);
    const auto putSwitch = [&](ThemedSwitch *sw, QWidget *label, int x, int y, int w, bool wrap) {
        if (!apply)
            return;
        sw->move(x + 2, y + 8);
        auto *l = static_cast<QLabel *>(label);
        l->setWordWrap(wrap);
        const int lw = std::max(0, w - 44);
        const int lh = wrap ? std::max(40, l->heightForWidth(lw)) : 40;
        l->setGeometry(x + 44, y, lw, lh);
    };
    int height = 40;
    if (arrangement == OptionsRowArrangement::oneLine) {
        putSwitch(m_loopSwitch, m_loopLabel, 0, 0, loopW, false);
        if (apply && loop)
            m_selector->setGeometry(loopW + 6, 2, selectorW, 36);
        putSwitch(m_secondsSwitch, m_secondsLabel, width - secondsW, 0, secondsW, false);
    } else if (arrangement == OptionsRowArrangement::selectorBelow) {
        putSwitch(m_loopSwitch, m_loopLabel, 0, 0, loopW, false);
        putSwitch(m_secondsSwitch, m_secondsLabel, width - secondsW, 0, secondsW, false);
        if (loop) {
            const int indent = int(selectorIndent(width, selectorW));
            if (apply)
                m_selector->setGeometry(indent, 44, std::min(selectorW, width - indent), 36);
            height = 80;
        }
    } else {
        putSwitch(m_loopSwitch, m_loopLabel, 0, 0, std::min(loopW, width), false);
        int y = 40;
        if (loop) {
            const int indent = int(selectorIndent(width, selectorW));
            if (apply)
                m_selector->setGeometry(indent, y + 4, std::min(selectorW, width - indent), 36);
            y += 40;
        }
        const int sw = std::min(secondsW, width);
        const int labelH = std::max(40, static_cast<QLabel *>(m_secondsLabel)->heightForWidth(std::max(1, sw - 44)));
        putSwitch(m_secondsSwitch, m_secondsLabel, 0, y, sw, true);
        height = y + labelH;
    }
    if (apply)
        m_arrangement = arrangement;
    return height;
}

int CountdownOptionsRow::heightForWidth(int width) const
{
    return const_cast<CountdownOptionsRow *>(this)->place(width, false);
}

QSize CountdownOptionsRow::sizeHint() const { return QSize(400, heightForWidth(width() > 0 ? width() : 400)); }

void CountdownOptionsRow::resizeEvent(QResizeEvent *) { place(width(), true); }

// ---------------------------------------------------------------------------
// The picker
// ---------------------------------------------------------------------------

CountdownPickerView::CountdownPickerView(CountdownPickerWidget &copy, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("countdown-picker"));
    m_state = std::make_unique<_CountdownPickerWidgetState>(copy, [this] { refresh(); });
    const S &s = S::current();
    AppSegmentedControl::Options o;
    o.segments = {s.focus(), s.countdownTip(), s.countup(), s.targetTimeTip()};
    o.selected = {false, false, false, false};
    o.minSegmentWidth = 0;
    o.segmentPadding = 4;
    o.elideLabels = true;  // a quarter of the width each, labels of up to two lines
    o.labelLines = 2;
    o.labelPixelSize = 13;
    o.role = AppSelectionRole::navigation;
    o.onPressed = [this](int index) {
        static const CountdownType order[] = {CountdownType::focus, CountdownType::countdown, CountdownType::countup,
                                              CountdownType::target};
        if (index >= 0 && index < 4)
            m_state->_selectCountdownType(order[index]);
    };
    m_types = new AppSegmentedControl(o, this);
    m_types->setObjectName(QStringLiteral("countdown-type-control"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_types);
    column->addSpacing(12);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("timer-type-content-size"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    column->addWidget(m_content);
    column->addStretch(1);
    refresh();
}

CountdownPickerView::~CountdownPickerView() = default;

FocusSettingsSection *CountdownPickerView::focusSection() const { return m_focusSection.data(); }

void CountdownPickerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Four equal segments across the width, never wider: a long label wraps
    // or is cut instead of pushing the row past its place.
    const int each = std::max(0, (width() - 2) / 4);
    for (int i = 0; i < m_types->count(); ++i)
        m_types->segment(i)->setFixedWidth(each);
}

void CountdownPickerView::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    const CountdownPickerWidget &w = m_state->widget();
    m_bounds = m_state->prepareBuild();
    m_types->setSelected({w.type == CountdownType::focus, w.type == CountdownType::countdown,
                          w.type == CountdownType::countup, w.type == CountdownType::target});
    const bool typeChanged = !m_builtType || *m_builtType != w.type;
    if (typeChanged)
        buildSection();
    if (m_runModes)
        m_runModes->refresh(*m_state);
    if (m_focusSection)
        m_focusSection->refresh();
    if (w.type == CountdownType::countdown) {
        if (m_builtGeneration != m_state->_timePickerGeneration)
            rebuildTimePicker();
        rebuildChips();
        if (m_options)
            m_options->refresh();
    }
    if (m_secondsSwitch) {
        const QSignalBlocker block(m_secondsSwitch);
        m_secondsSwitch->setChecked(w.showSeconds);
    }
    animateContent(typeChanged);
    m_refreshing = false;
}

QWidget *CountdownPickerView::secondsSwitchLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("countdown-display-seconds-line"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(4, 0, 4, 0);
    auto *label = new QLabel(S::current().displaySeconds(), line);
    label->setFont(AppTheme::font(14));
    row->addWidget(label, 1);
    m_secondsSwitch = new ThemedSwitch(line);
    m_secondsSwitch->setObjectName(QStringLiteral("countdown-display-seconds"));
    m_secondsSwitch->setAccessibleName(S::current().displaySeconds());
    row->addWidget(m_secondsSwitch);
    connect(m_secondsSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != m_state->widget().showSeconds)
            m_state->setShowSeconds(on);
    });
    const QWidget *win = window();
    const bool portrait = win && win->width() <= win->height();
    if (portrait)
        line->setFixedHeight(32);
    return line;
}

void CountdownPickerView::buildSection()
{
    if (m_section) {
        m_contentLayout->removeWidget(m_section);
        m_section->hide();
        m_section->deleteLater();
    }
    const CountdownType type = m_state->widget().type;
    m_builtType = type;
    m_builtGeneration = -1;
    auto *section = new QWidget(m_content);
    section->setObjectName(QStringLiteral("countdown-section-") + countdownTypeName(type));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_section = section;
    m_contentLayout->addWidget(section);

    if (type == CountdownType::focus) {
        m_runModes = new RunModeGroup(*m_state, section);
        m_focusSection = new FocusSettingsSection(*m_state, m_runModes, [this] { refresh(); }, section);
        column->addWidget(m_focusSection);
        return;
    }
    m_runModes = new RunModeGroup(*m_state, section);
    column->addWidget(m_runModes);
    column->addSpacing(12);
    if (type == CountdownType::countdown) {
        m_timeCard = new Card(kTimeCardHeight, section);
        m_timeCard->setObjectName(QStringLiteral("countdown-time-card"));
        column->addWidget(m_timeCard);
        column->addSpacing(14);
        auto *heading = new QLabel(S::current().countdownCommonDurations(), section);
        heading->setObjectName(QStringLiteral("countdown-common-durations"));
        heading->setFont(AppTheme::font(14, 600));
        column->addWidget(heading);
        column->addSpacing(8);
        m_chips = new ChipWrap(section);
        m_chips->setObjectName(QStringLiteral("countdown-duration-chips"));
        column->addWidget(m_chips);
        column->addSpacing(12);
        m_options = new CountdownOptionsRow(*m_state, section);
        column->addWidget(m_options);
    }
    if (type == CountdownType::target) {
        auto *card = new Card(kTargetCardHeight, section);
        card->setObjectName(QStringLiteral("countdown-target-card"));
        DateTimePickerOption option;
        option.dateFormat.pattern = QStringLiteral("yMMMdHHmm");
        option.dateFormat.locale = QLocale().name();
        option.minimum = m_bounds.lower;
        option.maximum = m_bounds.upper;
        option.initialDate = m_state->_targetTime;
        DateTimePickerStyle style;
        style.activeStyle = PickerTextStyle{18, std::nullopt, std::nullopt};
        style.inactiveStyle = PickerTextStyle{18, std::nullopt, 0x42000000};
        style.disabledStyle = PickerTextStyle{18, std::nullopt, std::nullopt};
        const TargetBounds bounds = m_bounds;
        m_targetPicker = new AdaptiveScrollDateTimePicker(
            40, 4, option, style,
            [this, bounds](const QDateTime &chosen) { m_state->_onTargetWheelsChanged(chosen, bounds); }, card);
        m_targetPicker->setObjectName(QStringLiteral("countdown-target-picker"));
        card->layout()->addWidget(m_targetPicker);
        column->addWidget(card);
        column->addSpacing(12);
    }
    if (type == CountdownType::countup || type == CountdownType::target)
        column->addWidget(secondsSwitchLine(section));
}

void CountdownPickerView::rebuildTimePicker()
{
    if (!m_timeCard)
        return;
    if (m_timePicker) {
        m_timeCard->layout()->removeWidget(m_timePicker);
        m_timePicker->hide();
        m_timePicker->deleteLater();
    }
    const int generation = m_state->_timePickerGeneration;
    m_builtGeneration = generation;
    const CountdownPickerWidget &w = m_state->widget();
    auto initial = std::make_shared<TimeInfo>(TimeInfo{w.hours, w.minutes, w.seconds});
    QPointer<CountdownPickerView> self(this);
    m_timePicker = new TimePickerWidget(
        initial,
        [self, generation](TimeInfo &value) {
            if (self)
                self->m_state->_onTimePickerChanged(generation, int(value.hours), int(value.minutes),
                                                    int(value.seconds));
        },
        false, m_timeCard);
    m_timePicker->setObjectName(QStringLiteral("countdown-time-picker-%1").arg(generation));
    m_timeCard->layout()->addWidget(m_timePicker);
}

void CountdownPickerView::rebuildChips()
{
    if (!m_chips)
        return;
    for (DurationChip *old : m_chips->chips()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    const std::optional<int> last = m_state->lastUsedChip();
    const int current = m_state->countdownDurationSeconds();
    for (int seconds : m_state->presetChips()) {
        const bool lastUsed = last && seconds == *last;
        const QString label = _CountdownPickerWidgetState::_countdownDurationLabel(seconds);
        auto *chip = new DurationChip(seconds, lastUsed ? S::current().countdownLastUsed(label) : label, lastUsed,
                                      seconds == current, m_chips);
        connect(chip, &QAbstractButton::clicked, this, [this, seconds] { m_state->_selectCountdownDuration(seconds); });
        chip->show();
    }
    m_chips->updateGeometry();
    QResizeEvent again(m_chips->size(), m_chips->size());
    QCoreApplication::sendEvent(m_chips, &again);
}

void CountdownPickerView::animateContent(bool typeChanged)
{
    m_contentLayout->activate();
    const int target = m_content->sizeHint().height();
    const bool reduced = OverlayLayer::reducedMotion();
    if (reduced || !isVisible()) {
        m_content->setMinimumHeight(0);
        m_content->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    if (!m_sizeAnimation) {
        m_sizeAnimation = new QVariantAnimation(this);
        m_sizeAnimation->setDuration(220);
        m_sizeAnimation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_sizeAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &v) { m_content->setFixedHeight(v.toInt()); });
        connect(m_sizeAnimation, &QVariantAnimation::finished, this, [this] {
            m_content->setMinimumHeight(0);
            m_content->setMaximumHeight(QWIDGETSIZE_MAX);
        });
    }
    const int from = m_content->height();
    if (from != target) {
        m_sizeAnimation->stop();
        m_sizeAnimation->setStartValue(from);
        m_sizeAnimation->setEndValue(target);
        m_sizeAnimation->start();
    }
    if (typeChanged && m_section) {
        auto *effect = new QGraphicsOpacityEffect(m_section);
        effect->setOpacity(0);
        m_section->setGraphicsEffect(effect);
        if (!m_fadeAnimation) {
            m_fadeAnimation = new QVariantAnimation(this);
            m_fadeAnimation->setDuration(180);
            m_fadeAnimation->setEasingCurve(QEasingCurve::OutCubic);
            m_fadeAnimation->setStartValue(0.0);
            m_fadeAnimation->setEndValue(1.0);
            connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
                if (m_section)
                    if (auto *e = qobject_cast<QGraphicsOpacityEffect *>(m_section->graphicsEffect()))
                        e->setOpacity(v.toDouble());
            });
            // Drop the effect at the end: painting through it costs every frame.
            connect(m_fadeAnimation, &QVariantAnimation::finished, this, [this] {
                if (m_section)
                    m_section->setGraphicsEffect(nullptr);
            });
        }
        m_fadeAnimation->stop();
        m_fadeAnimation->start();
    }
}
