#include "moment/countdown_moment_edit_page.h"

#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/elided_label.h"
#include "design/settings_page_theme.h"
#include "design/settings_tiles.h"
#include "design/themed_switch.h"
#include "design/tv_focus.h"
#include "generated/intl/s.h"
#include "moment/countdown_moment_card.h"
#include "moment/countdown_moment_manager.h"
#include "moment/moment_page_parts.h"
#include "moment/moment_template_backdrop.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/motion_preference.h"
#include "platform/timers.h"
#include "utils/common_dialog.h"
#include "utils/date_time_picker.h"
#include "utils/future_steps.h"
#include "utils/toast.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QUuid>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

using namespace MomentPageParts;

namespace {

constexpr quint32 kAccent = SettingsPageTheme::accent;
constexpr quint32 kTextDark = 0xFF1F2937;
constexpr quint32 kTextGrey = 0xFF667085;
constexpr quint32 kCardBorder = 0xFFE4E6EA;
constexpr int kPadding = 16;

// The video files the choice offers (Qt's form: blanks between patterns).
const QString kVideoFilter = QStringLiteral("Videos (*.avi *.flv *.mkv *.mov *.mp4 *.mpeg *.webm *.wmv)");

QDateTime localAt(qint64 micros) { return QDateTime::fromMSecsSinceEpoch(micros / 1000 - (micros % 1000 < 0 ? 1 : 0)); }

QWidget *whiteCard(QWidget *parent = nullptr)
{
    return new Card(Qt::white, AppTheme::color(kCardBorder), 1, 16, parent);
}

QPushButton *roleButton(const QString &text, const char *role, const QString &key, QWidget *parent = nullptr)
{
    auto *b = new QPushButton(text, parent);
    b->setProperty("role", role);
    b->setObjectName(key);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The template strip: a vertical wheel scrolls it sideways.
class TemplateStrip : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint delta = event->angleDelta();
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar *bar = horizontalScrollBar();
        const int before = bar->value();
        bar->setValue(before - step / 2);
        event->setAccepted(bar->value() != before);
    }
};

// The face over a template tile's backdrop: the icon at the top left, the name at the bottom.
class TemplateTileFace : public QWidget {
public:
    TemplateTileFace(const MomentTemplateDefinition &def, QString name, QWidget *parent = nullptr)
        : QWidget(parent), m_def(def), m_name(std::move(name))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        m_def.paintIcon(p, QRectF(10, 10, 24, 24), 22, QColor::fromRgba(m_def.accentColor), layoutDirection());
        p.setPen(Qt::white);
        const QFont f = AppTheme::font(13, 600);
        p.setFont(f);
        const QRectF text(10, height() - 30, width() - 20, 20);
        p.drawText(text, Qt::AlignLeading | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(m_name, Qt::ElideRight, text.width()));
    }

private:
    const MomentTemplateDefinition &m_def;
    QString m_name;
};

void clipRounded(QWidget *w, double radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(w->rect()), radius, radius);
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

}  // namespace

CountdownMomentEditPage::CountdownMomentEditPage(std::optional<CountdownMoment> moment,
                                                 std::optional<QString> initialTemplateId, QWidget *parent)
    : QWidget(parent), m_texts(S::current())
{
    setObjectName(QStringLiteral("moment_edit_page"));
    m_state = std::make_unique<_CountdownMomentEditPageState>(std::move(moment), std::move(initialTemplateId),
                                                              m_texts, Clock::nowMicros());
    buildSettingsPageTheme().applyTo(this);
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppTheme::color(SettingsPageTheme::scaffold));
    setPalette(pal);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(_buildTopBar());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("moment_edit_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    m_column->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(kPadding, 12, kPadding, 20);
    column->setSpacing(12);
    if (state()._isLockedBuiltInMoment())
        column->addWidget(_buildLockedNotice());
    else
        column->addWidget(_buildTemplatePicker());
    column->addWidget(_buildTitleCard());
    column->addWidget(_buildSloganSettings());
    column->addWidget(_buildTimeHeader());
    column->addWidget(_buildTimeCard());
    column->addWidget(_buildInteractivePreviewCard());
    column->addWidget(label(m_texts.playEffect(), 16, 700, kTextDark, m_column));
    column->addWidget(_buildSwitchCard());
    column->addWidget(_buildSliderCard());
    column->addStretch(1);
    m_scroll->setWidget(m_column);
    m_scroll->viewport()->setAutoFillBackground(false);
    root->addWidget(m_scroll, 1);
    root->addWidget(_buildBottomBar());

    rebuildPicker();
    refresh();
}

CountdownMomentEditPage::~CountdownMomentEditPage() = default;

QWidget *CountdownMomentEditPage::_buildTopBar()
{
    auto *bar = new Card(Qt::white, AppTheme::color(0x12718096), 0, 0, this);
    bar->setObjectName(QStringLiteral("moment_edit_top_bar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(new DesktopDialogCloseButton({}, false, bar));
    auto *title = new ElidedLabel(state().moment ? m_texts.editMoment() : m_texts.createMoment(), AppTheme::font(17, 700),
                                  AppTheme::color(kTextDark), Qt::AlignHCenter, bar);
    title->setObjectName(QStringLiteral("moment_edit_title"));
    row->addWidget(title, 1);
    auto *close = new DesktopDialogCloseButton([this] { closeCommonDialog(this); }, true, bar);
    close->setObjectName(QStringLiteral("moment_edit_close"));
    close->setToolTip(m_texts.close());
    row->addWidget(close);
    return bar;
}

QWidget *CountdownMomentEditPage::_buildLockedNotice()
{
    QColor fill = AppTheme::color(kAccent);
    fill.setAlphaF(0.08f);
    QColor border = AppTheme::color(kAccent);
    border.setAlphaF(0.18f);
    auto *box = new Card(fill, border, 1, 10, m_column);
    box->setObjectName(QStringLiteral("moment_builtin_notice"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new IconView(info, 18, AppTheme::color(kAccent), box), 0, Qt::AlignTop);
    QLabel *text = label(m_texts.defaultMomentEditableTip(), 12, 400, 0xFF1F4E8C, box);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return box;
}

// ---- Template strip ---------------------------------------------------------

QWidget *CountdownMomentEditPage::_buildTemplatePicker()
{
    auto *section = new QWidget(m_column);
    section->setObjectName(QStringLiteral("moment_template_section"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *headerRow = new QWidget(section);
    headerRow->setFixedHeight(28);
    auto *header = new QHBoxLayout(headerRow);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(label(m_texts.momentTemplateSectionTitle(), 15, 600, kTextDark, headerRow), 1, Qt::AlignVCenter);
    auto *clear = roleButton(m_texts.momentTemplateClear(), "text", QStringLiteral("moment_template_clear"), headerRow);
    clear->setFixedHeight(28);
    clear->setStyleSheet(QStringLiteral("QPushButton { padding: 0 8px; min-height: 0; }"));
    connect(clear, &QPushButton::clicked, this, [this] { _clearTemplateSelection(); });
    m_clearButton = clear;
    header->addWidget(clear, 0, Qt::AlignVCenter);
    column->addWidget(headerRow);

    m_templateList = new TemplateStrip(section);
    m_templateList->setObjectName(QStringLiteral("moment_template_list"));
    m_templateList->setFrameShape(QFrame::NoFrame);
    m_templateList->setFixedHeight(104);
    m_templateList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_templateList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_templateList->setWidgetResizable(false);
    auto *strip = new QWidget;
    const auto templates = MomentTemplateCatalog::selectableTemplates();
    const int positions = 1 + int(templates.size());
    strip->setFixedSize(positions * _CountdownMomentEditPageState::kTemplateTileStride - 10, 104);
    m_templateTiles.push_back(_buildCustomVideoTemplateItem());
    for (const MomentTemplateDefinition &def : templates)
        m_templateTiles.push_back(_buildLightTemplateItem(def));
    for (int p = 0; p < int(m_templateTiles.size()); ++p) {
        m_templateTiles[p]->setParent(strip);
        m_templateTiles[p]->setGeometry(p * _CountdownMomentEditPageState::kTemplateTileStride, 0,
                                        _CountdownMomentEditPageState::kTemplateTileWidth, 104);
    }
    m_templateList->setWidget(strip);
    m_templateList->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    column->addWidget(m_templateList);
    return section;
}

QWidget *CountdownMomentEditPage::_buildCustomVideoTemplateItem()
{
    const QString name = m_texts.momentTemplateCustomVideo();
    auto *tile = new PaintedButton([this, name](QPainter &p, const QRectF &r, const PaintedButton &) {
        const bool selected = state()._customVideoSelected();
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(0xFF334155));
        g.setColorAt(1, QColor(0xFF0F172A));
        const double inset = selected ? 1 : 0.5;
        const QRectF box = r.adjusted(inset, inset, -inset, -inset);
        p.setBrush(g);
        p.setPen(selected ? QPen(QColor(0xFF7DD3FC), 2) : QPen(QColor(255, 255, 255, 61), 1));
        p.drawRoundedRect(box, 14, 14);
        AppIcons::paint(p, QRectF(10, 10, 24, 24), videoLibrary, 22, QColor(0xFF7DD3FC));
        p.setPen(Qt::white);
        p.setFont(AppTheme::font(13, 600));
        p.drawText(QRectF(10, r.height() - 44, r.width() - 20, 36), Qt::AlignLeading | Qt::AlignBottom | Qt::TextWordWrap,
                   name);
    });
    tile->setObjectName(QStringLiteral("moment_template_custom_video"));
    tile->setAccessibleName(name);
    connect(tile, &QAbstractButton::clicked, this, [this] { _pickVideo(); });
    return tile;
}

QWidget *CountdownMomentEditPage::_buildLightTemplateItem(const MomentTemplateDefinition &def)
{
    const QString id = def.id;
    auto *tile = new PaintedButton([id](QPainter &p, const QRectF &r, const PaintedButton &b) {
        const MomentTemplateDefinition &d = MomentTemplateCatalog::byId(id);
        const double t = b.selection();
        const QColor accent = QColor::fromRgba(d.accentColor);
        p.setBrush(Qt::NoBrush);
        if (t > 0) {
            QColor glow = accent;
            glow.setAlphaF(float(0.28 * t));
            p.setPen(QPen(glow, 4));
            p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 14, 14);
        }
        const double width = 1 + t;
        p.setPen(QPen(mix(QColor(255, 255, 255, 61), accent, t), width));
        p.drawRoundedRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2), 14, 14);
    });
    tile->setObjectName(QStringLiteral("moment_template_") + id);
    const QString name = def.label(m_texts);
    tile->setAccessibleName(name);
    tile->resize(_CountdownMomentEditPageState::kTemplateTileWidth, 104);
    auto *backdrop = new MomentTemplateBackdrop(id, false, false, 15, new TemplateTileFace(def, name), tile);
    backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    backdrop->setGeometry(tile->rect().adjusted(2, 2, -2, -2));
    clipRounded(backdrop, 12);
    connect(tile, &QAbstractButton::clicked, this, [this, id] {
        if (state()._templateId == id)
            _clearTemplateSelection();
        else
            _applyTemplate(MomentTemplateCatalog::byId(id));
    });
    return tile;
}

void CountdownMomentEditPage::_applyTemplate(const MomentTemplateDefinition &def)
{
    const bool recurringBefore = state()._isRecurring;
    state()._applyTemplate(def);
    if (state()._isRecurring != recurringBefore)
        rebuildPicker();
    refresh();
}

void CountdownMomentEditPage::_clearTemplateSelection()
{
    state()._clearTemplateSelection();
    refresh();
}

void CountdownMomentEditPage::_scrollToInitialTemplate(const QString &templateId)
{
    QPointer<CountdownMomentEditPage> self(this);
    Timers::singleShot(0, this, [self, templateId] {
        if (!self || !self->isVisible() || !self->m_templateList)
            return;
        const auto templates = MomentTemplateCatalog::selectableTemplates();
        int index = -1;
        for (int i = 0; i < int(templates.size()); ++i)
            if (templates[i].id == templateId)
                index = i;
        if (index < 0)
            return;
        QScrollBar *bar = self->m_templateList->horizontalScrollBar();
        const int target = _CountdownMomentEditPageState::_templateScrollTarget(
            index, self->m_templateList->viewport()->width(), bar->maximum());
        if (std::abs(bar->value() - target) < 1)
            return;
        if (MotionPreference::animationsOff()) {
            bar->setValue(target);
            return;
        }
        delete self->m_templateScroll;
        auto *animation = new QVariantAnimation(self);
        animation->setObjectName(QStringLiteral("moment_template_scroll"));
        animation->setDuration(260);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(bar->value());
        animation->setEndValue(target);
        connect(animation, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &v) { bar->setValue(v.toInt()); });
        self->m_templateScroll = animation;
        animation->start();
    });
}

// ---- Title ----------------------------------------------------------------------

QWidget *CountdownMomentEditPage::_buildTitleCard()
{
    QWidget *card = whiteCard(m_column);
    card->setObjectName(QStringLiteral("moment_title_card"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 8);
    column->setSpacing(2);
    column->addWidget(label(m_texts.momentTitleLabel(), 12, 500, kTextGrey, card));
    m_titleField = new QLineEdit(state()._title, card);
    m_titleField->setObjectName(QStringLiteral("moment_title_input"));
    m_titleField->setPlaceholderText(m_texts.momentTitleHint());
    m_titleField->setFrame(false);
    m_titleField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; font-size: 15px; }"));
    if (state()._isLockedBuiltInMoment()) {
        m_titleField->setReadOnly(true);
        m_titleField->setFocusPolicy(Qt::NoFocus);
        m_titleField->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *row = new QHBoxLayout;
        row->addWidget(m_titleField, 1);
        auto *lockIcon = new IconView(lock, 18, AppTheme::color(0xFF9AA1AC), card);
        lockIcon->setObjectName(QStringLiteral("moment_title_lock"));
        row->addWidget(lockIcon);
        column->addLayout(row);
    } else {
        column->addWidget(m_titleField);
        connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString &text) {
            state()._setTitleTyped(text);
            refreshPreview();
        });
    }
    return card;
}

// ---- Bottom message --------------------------------------------------------------

QString CountdownMomentEditPage::_sloganModeLabel(MomentSloganMode mode) const
{
    switch (mode) {
    case MomentSloganMode::global:
        return m_texts.momentSloganModeGlobal();
    case MomentSloganMode::template_:
        return m_texts.momentSloganModeTemplate();
    case MomentSloganMode::custom:
        return m_texts.momentSloganModeCustom();
    case MomentSloganMode::hidden:
        return m_texts.momentSloganModeHidden();
    }
    return {};
}

QWidget *CountdownMomentEditPage::_buildSloganSettings()
{
    QWidget *card = whiteCard(m_column);
    card->setObjectName(QStringLiteral("moment_slogan_card"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);
    column->addWidget(label(m_texts.momentSloganOptionalTitle(), 15, 600, kTextDark, card));
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    const MomentSloganMode modes[] = {MomentSloganMode::global, MomentSloganMode::template_, MomentSloganMode::custom,
                                      MomentSloganMode::hidden};
    for (int i = 0; i < 4; ++i) {
        QWidget *tile = _buildSloganModeTile(modes[i]);
        tile->setParent(card);
        grid->addWidget(tile, i / 2, i % 2);
    }
    column->addLayout(grid);
    m_sloganContentHost = new QWidget(card);
    m_sloganContentHost->setObjectName(QStringLiteral("moment_slogan_content"));
    auto *stack = new QStackedLayout(m_sloganContentHost);
    stack->setStackingMode(QStackedLayout::StackAll);
    column->addWidget(m_sloganContentHost);
    return card;
}

QWidget *CountdownMomentEditPage::_buildSloganModeTile(MomentSloganMode mode)
{
    const QString text = _sloganModeLabel(mode);
    AppIcons::Icon icon = globe;
    switch (mode) {
    case MomentSloganMode::global:
        icon = globe;
        break;
    case MomentSloganMode::template_:
        icon = sparkles;
        break;
    case MomentSloganMode::custom:
        icon = pencil;
        break;
    case MomentSloganMode::hidden:
        icon = eyeOff;
        break;
    }
    auto *tile = new PaintedButton([icon, text](QPainter &p, const QRectF &r, const PaintedButton &b) {
        const bool selected = b.isChecked();
        const bool enabled = b.isEnabled();
        const double t = b.selection();
        const QColor fill = mix(AppTheme::color(enabled ? 0xFFF7F8FA : 0xFFF4F4F5), AppTheme::color(0xFFEDF7FF), t);
        const QColor border = mix(AppTheme::color(0xFFE4E6EA), AppTheme::color(0xFF2D9CDB), t);
        const double borderWidth = 1 + 0.5 * t;
        const QColor ink = mix(AppTheme::color(enabled ? 0xFF454B57 : 0xFFB4B8C0), AppTheme::color(0xFF1677C8), t);
        const double half = borderWidth / 2;
        p.setBrush(fill);
        p.setPen(QPen(border, borderWidth));
        p.drawRoundedRect(r.adjusted(half, half, -half, -half), 12, 12);
        AppIcons::paint(p, QRectF(10, 9, 18, 18), icon, 17, ink);
        if (selected)
            AppIcons::paint(p, QRectF(r.width() - 28, 9, 18, 18), AppIcons::checkCircle, 17, ink);
        QFont f = AppTheme::font(13, selected ? 600 : 500);
        p.setFont(f);
        p.setPen(ink);
        const QRectF textBox(10, 30, r.width() - 20, r.height() - 36);
        const QFontMetricsF fm(f);
        // At most two lines, the second cut with an ellipsis.
        QString shown = text;
        if (fm.horizontalAdvance(text) > textBox.width()) {
            int cut = text.size();
            while (cut > 0 && fm.horizontalAdvance(text.left(cut)) > textBox.width())
                --cut;
            shown = text.left(cut) + QLatin1Char('\n') +
                    fm.elidedText(text.mid(cut).trimmed(), Qt::ElideRight, textBox.width());
        }
        p.drawText(textBox, Qt::AlignLeading | Qt::AlignBottom, shown);
    });
    tile->setObjectName(QStringLiteral("moment_slogan_mode_") + momentSloganModeName(mode));
    tile->setCheckable(true);
    tile->setAccessibleName(text);
    tile->setFixedHeight(70);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(tile, &QAbstractButton::clicked, this, [this, mode] {
        state()._setSloganMode(mode);
        refresh();
    });
    m_sloganTiles[mode] = tile;
    return tile;
}

QWidget *CountdownMomentEditPage::_buildSloganModeContent(const QString &quote)
{
    const MomentSloganMode mode = state()._sloganMode;
    if (mode == MomentSloganMode::custom) {
        auto *field = new QLineEdit(state()._slogan);
        field->setObjectName(QStringLiteral("moment_slogan_custom_input"));
        field->setMaxLength(_CountdownMomentEditPageState::kSloganMaxLength);
        field->setPlaceholderText(m_texts.momentSloganHint());
        field->setMinimumHeight(44);
        field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px;"
                                            " padding: 6px 10px; font-size: 14px; }"
                                            " QLineEdit:focus { border-color: %3; }")
                                 .arg(cssColor(0xFFF7F8FA), cssColor(0xFFD7DCE3), cssColor(kAccent)));
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
            state()._setSlogan(text);
            refreshPreview();
        });
        m_sloganField = field;
        return field;
    }
    AppIcons::Icon icon = syncArrows;
    QString text;
    if (mode == MomentSloganMode::global) {
        text = m_texts.momentSloganGlobalHint();
    } else if (mode == MomentSloganMode::template_) {
        icon = quoteMark;
        text = state()._isSelectableTemplate() ? quote : QString();
    } else {
        icon = eyeOff;
        text = m_texts.momentSloganHiddenHint();
    }
    auto *box = new Card(AppTheme::color(0xFFF7F8FA), AppTheme::color(0xFFEDEFF2), 1, 10);
    box->setObjectName(QStringLiteral("moment_slogan_content_") + momentSloganModeName(mode));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(new IconView(icon, 16, AppTheme::color(0xFF8A919C), box), 0, Qt::AlignTop);
    QLabel *l = label(text, 12, 400, 0xFF6B7280, box);
    l->setObjectName(QStringLiteral("moment_slogan_content_text"));
    l->setWordWrap(true);
    row->addWidget(l, 1);
    return box;
}

void CountdownMomentEditPage::refreshSloganContent()
{
    const QString quote = MomentTemplateCatalog::byId(state()._templateId).quote(m_texts);
    const MomentSloganMode mode = state()._sloganMode;
    if (m_sloganContent && mode == m_shownSloganMode && quote == m_shownQuote)
        return;
    // A cross-fade only between two contents of a page on screen, and only
    // when the desktop allows animations.
    const bool animated = m_sloganContent && isVisible() && !MotionPreference::animationsOff();
    auto *stack = static_cast<QStackedLayout *>(m_sloganContentHost->layout());
    if (QWidget *old = m_sloganContent.data()) {
        old->setObjectName(old->objectName() + QStringLiteral("_leaving"));
        old->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Its own fade-in ends here: it would take the fade-out's effect away.
        qDeleteAll(old->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly));
        if (animated) {
            // A content still fading in leaves from where it is.
            auto *before = qobject_cast<QGraphicsOpacityEffect *>(old->graphicsEffect());
            const double from = before ? before->opacity() : 1.0;
            auto *effect = new QGraphicsOpacityEffect(old);
            effect->setOpacity(from);
            old->setGraphicsEffect(effect);
            auto *fade = new QPropertyAnimation(effect, "opacity", old);
            fade->setDuration(180);
            fade->setEasingCurve(QEasingCurve::InCubic);
            fade->setStartValue(from);
            fade->setEndValue(0.0);
            connect(fade, &QAbstractAnimation::finished, old, [stack, old] {
                stack->removeWidget(old);
                old->deleteLater();
            });
            fade->start();
        } else {
            stack->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    m_sloganField = nullptr;
    QWidget *content = _buildSloganModeContent(quote);
    stack->addWidget(content);
    stack->setCurrentWidget(content);
    content->raise();
    if (animated) {
        auto *effect = new QGraphicsOpacityEffect(content);
        effect->setOpacity(0.0);
        content->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", content);
        fade->setDuration(180);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        connect(fade, &QAbstractAnimation::finished, content, [content] { content->setGraphicsEffect(nullptr); });
        fade->start();
    }
    m_sloganContent = content;
    m_shownSloganMode = mode;
    m_shownQuote = quote;
}

// ---- Time -------------------------------------------------------------------------

QWidget *CountdownMomentEditPage::_buildTimeHeader()
{
    auto *header = new QWidget(m_column);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 0);
    row->addWidget(label(m_texts.selectTime(), 16, 700, kTextDark, header), 1);
    row->addWidget(label(m_texts.recurringTitle(), 13, 500, kTextGrey, header));
    auto *sw = new ThemedSwitch(header);
    sw->setObjectName(QStringLiteral("moment_recurring_switch"));
    sw->setChecked(state()._isRecurring);
    sw->setEnabled(!state()._isLockedBuiltInMoment());
    connect(sw, &QAbstractButton::toggled, this, [this](bool on) {
        if (on == state()._isRecurring)
            return;
        state()._setRecurring(on);
        rebuildPicker();
        refresh();
    });
    m_recurringSwitch = sw;
    row->addWidget(sw);
    return header;
}

QWidget *CountdownMomentEditPage::_buildTimeCard()
{
    QWidget *card = whiteCard(m_column);
    card->setObjectName(QStringLiteral("moment_time_card"));
    card->setFixedHeight(220);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(8, 0, 8, 0);
    m_timeCard = card;
    return card;
}

void CountdownMomentEditPage::rebuildPicker()
{
    if (m_picker)
        delete m_picker.data();
    const qint64 now = Clock::nowMicros();
    DateTimePickerOption option;
    option.dateFormat.pattern = state()._pickerPattern();
    option.dateFormat.locale = QLocale().name();
    option.minimum = localAt(_CountdownMomentEditPageState::_pickerMinimum(now));
    option.maximum = localAt(_CountdownMomentEditPageState::_pickerMaximum());
    option.initialDate = localAt(state()._pickerInitial(now));
    DateTimePickerStyle style;
    style.activeStyle = PickerTextStyle{18, 600, 0xDE000000u};
    style.inactiveStyle = PickerTextStyle{18, 400, 0x42000000u};
    style.disabledStyle = PickerTextStyle{18, 400, 0x1F000000u};
    auto *picker = new AdaptiveScrollDateTimePicker(40, 4, option, style, [this](const QDateTime &chosen) {
        state()._setPickedDateTime(chosen.toMSecsSinceEpoch() * 1000);
        refreshPreview();
    }, m_timeCard);
    picker->setObjectName(QStringLiteral("moment_time_picker"));
    if (state()._isLockedBuiltInMoment()) {
        picker->setAttribute(Qt::WA_TransparentForMouseEvents);
        picker->setFocusPolicy(Qt::NoFocus);
        auto *dim = new QGraphicsOpacityEffect(picker);
        dim->setOpacity(0.6);
        picker->setGraphicsEffect(dim);
    }
    m_timeCard->layout()->addWidget(picker);
    static_cast<QVBoxLayout *>(m_timeCard->layout())->setAlignment(picker, Qt::AlignVCenter);
    m_picker = picker;
}

// ---- Preview ----------------------------------------------------------------------

double CountdownMomentEditPage::requestedPreviewWidth(double windowWidth)
{
    return std::clamp(windowWidth * 0.7, 300.0, 500.0);
}

QWidget *CountdownMomentEditPage::_buildInteractivePreviewCard()
{
    auto *section = new QWidget(m_column);
    section->setObjectName(QStringLiteral("moment_preview_section"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(label(m_texts.previewTitle(), 16, 700, kTextDark, section));
    m_previewHint = new ElidedLabel(QString(), AppTheme::font(12), AppTheme::color(0xFF8A919C), Qt::AlignLeading, section);
    m_previewHint->setObjectName(QStringLiteral("moment_preview_hint"));
    header->addWidget(m_previewHint, 1);
    column->addLayout(header);
    m_previewHost = new QWidget(section);
    m_previewHost->setObjectName(QStringLiteral("moment_preview_host"));
    column->addWidget(m_previewHost);

    auto *chip = new PaintedButton([this](QPainter &p, const QRectF &r, const PaintedButton &) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 153));
        p.drawRoundedRect(r, 16, 16);
        AppIcons::paint(p, QRectF(8, 0, 16, r.height()), videoLibrary, 14, Qt::white);
        p.setPen(Qt::white);
        p.setFont(AppTheme::font(10, 500));
        p.drawText(r.adjusted(28, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeading, m_texts.chooseVideo());
    });
    chip->setObjectName(QStringLiteral("moment_preview_choose_video"));
    chip->setAccessibleName(m_texts.chooseVideo());
    const int chipWidth = 38 + int(std::ceil(QFontMetricsF(AppTheme::font(10, 500)).horizontalAdvance(m_texts.chooseVideo())));
    chip->resize(chipWidth, 26);
    chip->setParent(m_previewHost);
    connect(chip, &QAbstractButton::clicked, this, [this] {
        if (state()._previewPicksVideo())
            _pickVideo();
    });
    m_chooseVideoChip = chip;
    return section;
}

QString CountdownMomentEditPage::previewHintText() const { return m_previewHint ? m_previewHint->text() : QString(); }

void CountdownMomentEditPage::refreshPreview()
{
    const std::optional<QString> hint = state()._previewHint();
    m_previewHint->setText(hint.value_or(QString()));
    m_previewHint->setVisible(hint.has_value());

    const double windowWidth = window() && window() != this ? window()->width() : 0;
    const double requested = requestedPreviewWidth(windowWidth);
    const int sectionWidth = std::max(1, m_column->width() - 2 * kPadding);
    const double width = std::floor(std::min(requested, double(sectionWidth)));
    const CountdownMoment preview = state()._previewMoment(Clock::nowMicros());
    if (!m_previewCard || std::abs(m_previewCard->width() - width) >= 1) {
        delete m_previewCard.data();
        QPointer<CountdownMomentEditPage> self(this);
        m_previewCard = new CountdownMomentCard(preview, width, true, [self] {
            if (self && self->state()._previewPicksVideo())
                self->_pickVideo();
        }, [] {}, [] {}, m_previewHost);
        m_previewCard->setObjectName(QStringLiteral("moment_preview_card"));
        m_previewCard->show();
    } else {
        m_previewCard->setMoment(preview);
    }
    m_previewCard->setCursor(state()._previewPicksVideo() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const QSize cardSize = m_previewCard->size();
    m_previewHost->setFixedHeight(cardSize.height());
    const int left = std::max(0, (sectionWidth - cardSize.width()) / 2);
    m_previewCard->move(left, 0);
    m_chooseVideoChip->move(left + cardSize.width() - 8 - m_chooseVideoChip->width(), 8);
    m_chooseVideoChip->setVisible(state()._previewPicksVideo());
    m_chooseVideoChip->raise();
}

// ---- Play effect ------------------------------------------------------------------

QWidget *CountdownMomentEditPage::_buildSwitchCard()
{
    QWidget *card = whiteCard(m_column);
    card->setObjectName(QStringLiteral("moment_switch_card"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 4, 14, 4);
    column->setSpacing(0);
    struct Row {
        const char *key;
        QString title;
        bool _CountdownMomentEditPageState::*field;
    } rows[] = {{"moment_show_clock", m_texts.showClockTitle(), &_CountdownMomentEditPageState::_showClock},
                {"moment_show_date", m_texts.showDateTitle(), &_CountdownMomentEditPageState::_showDate},
                {"moment_keep_bim", m_texts.keepBimTitle(), &_CountdownMomentEditPageState::_keepBimSound}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            auto *line = new Card(AppTheme::color(0xFFEDEFF2), Qt::transparent, 0, 0, card);
            line->setFixedHeight(1);
            column->addWidget(line);
        }
        auto *row = new QWidget(card);
        row->setFixedHeight(48);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(label(rows[i].title, 14, 500, kTextDark, row), 1);
        auto *sw = new ThemedSwitch(row);
        sw->setObjectName(QLatin1String(rows[i].key));
        const auto field = rows[i].field;
        connect(sw, &QAbstractButton::toggled, this, [this, field](bool on) {
            if (state().*field == on)
                return;
            state().*field = on;
            refresh();
        });
        h->addWidget(sw);
        column->addWidget(row);
        m_switches[QLatin1String(rows[i].key)] = sw;
    }
    return card;
}

QWidget *CountdownMomentEditPage::_buildSliderCard()
{
    QWidget *card = whiteCard(m_column);
    card->setObjectName(QStringLiteral("moment_slider_card"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    const auto makeRow = [&](const QString &title, const char *key, TvSlider::Options o) {
        auto *slider = new TvSlider(std::move(o));
        slider->setObjectName(QLatin1String(key));
        auto *row = new SettingSlider(label(title, 14, 500, kTextDark), slider, QString(), card);
        row->setObjectName(QLatin1String(key) + QStringLiteral("_row"));
        column->addWidget(row);
        return row;
    };
    TvSlider::Options opacity;
    opacity.min = 0;
    opacity.max = 1;
    opacity.divisions = 20;
    opacity.onChanged = [this](double v) {
        state()._clockOpacity = v;
        refresh();
    };
    m_opacityRow = makeRow(m_texts.clockOpacity(), "moment_clock_opacity", opacity);
    TvSlider::Options volume = opacity;
    volume.onChanged = [this](double v) {
        state()._videoVolume = v;
        refresh();
    };
    m_volumeRow = makeRow(m_texts.videoVolume(), "moment_video_volume", volume);
    TvSlider::Options duration;
    duration.min = 15;
    duration.max = 60;
    duration.divisions = 9;
    duration.onChanged = [this](double v) {
        state()._setEffectDuration(v);
        refresh();
    };
    m_durationRow = makeRow(m_texts.momentEffectDuration(), "moment_effect_duration", duration);
    TvSlider::Options loops;
    loops.min = 1;
    loops.max = 10;
    loops.divisions = 9;
    if (!state()._isLockedBuiltInMoment()) {
        loops.onChanged = [this](double v) {
            state()._setLoopCount(v);
            refresh();
        };
    }
    m_loopRow = makeRow(m_texts.videoLoopCount(), "moment_loop_count", loops);
    return card;
}

QWidget *CountdownMomentEditPage::_buildBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("moment_edit_bottom_bar"));
    bar->setFixedHeight(64);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    bar->setPalette(pal);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    auto *line = new Card(AppTheme::color(0xFFE4E6EA), Qt::transparent, 0, 0, bar);
    line->setGeometry(0, 0, 2000, 1);
    row->addStretch(1);
    auto *cancel = roleButton(m_texts.cancel(), "text", QStringLiteral("moment_edit_cancel"), bar);
    cancel->setFixedHeight(44);
    cancel->setStyleSheet(QStringLiteral("QPushButton { padding: 0 16px; }"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeCommonDialog(this); });
    row->addWidget(cancel);
    auto *save = roleButton(m_texts.save(), "filled", QStringLiteral("moment_edit_save"), bar);
    save->setMinimumWidth(96);
    save->setFixedHeight(44);
    connect(save, &QPushButton::clicked, this, [this] { _save(); });
    row->addWidget(save);
    return bar;
}

// ---- Updates -------------------------------------------------------------------------

void CountdownMomentEditPage::refresh()
{
    const _CountdownMomentEditPageState &s = state();
    if (m_clearButton)
        m_clearButton->setVisible(s._showsClearSelection());
    for (size_t i = 0; i < m_templateTiles.size(); ++i) {
        auto *tile = static_cast<PaintedButton *>(m_templateTiles[i]);
        if (i == 0)
            tile->update();  // the custom video tile: its border only
        else
            tile->setSelected(s._templateId == MomentTemplateCatalog::selectableTemplates()[i - 1].id, 180);
    }
    if (m_titleField && m_titleField->text() != s._title) {
        m_titleField->setText(s._title);
    }
    for (auto &[mode, tile] : m_sloganTiles) {
        tile->setEnabled(s._sloganTileEnabled(mode));
        tile->setChecked(s._sloganMode == mode);
        static_cast<PaintedButton *>(tile)->setSelected(s._sloganMode == mode, 160);
    }
    refreshSloganContent();
    if (m_recurringSwitch && m_recurringSwitch->isChecked() != s._isRecurring) {
        const QSignalBlocker block(m_recurringSwitch);
        m_recurringSwitch->setChecked(s._isRecurring);
    }
    const std::pair<const char *, bool> switches[] = {
        {"moment_show_clock", s._showClock}, {"moment_show_date", s._showDate}, {"moment_keep_bim", s._keepBimSound}};
    for (const auto &[key, on] : switches) {
        QAbstractButton *sw = m_switches[QLatin1String(key)];
        if (sw->isChecked() != on) {
            const QSignalBlocker block(sw);
            sw->setChecked(on);
        }
    }
    const auto setRow = [](SettingSlider *row, bool shown, double value, const QString &text, bool labelled) {
        row->setVisible(shown);
        auto *slider = static_cast<TvSlider *>(row->slider());
        if (!slider->isDragging() || slider->value() != value)
            slider->setValue(value);
        slider->setLabel(labelled ? text : QString());
        row->setValueText(text);
    };
    const bool generated = s._usesGeneratedEffect();
    setRow(m_opacityRow, s._showClock, s._clockOpacity, _CountdownMomentEditPageState::percentText(s._clockOpacity),
           false);
    setRow(m_volumeRow, !generated, s._videoVolume, _CountdownMomentEditPageState::percentText(s._videoVolume), true);
    setRow(m_durationRow, generated, s._effectDurationSeconds, s.effectDurationText(), true);
    setRow(m_loopRow, !generated, s._loopCount, s.loopCountText(), true);
    refreshPreview();
}

void CountdownMomentEditPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    const bool recurringBefore = state()._isRecurring;
    if (state()._applyInitialTemplate()) {
        if (state()._isRecurring != recurringBefore)
            rebuildPicker();
        refresh();
        _scrollToInitialTemplate(state()._templateId);
    } else {
        refreshPreview();
    }
    if (state()._titleTakesFocus() && m_titleField) {
        // After the dialog has shown and placed its own focus.
        QPointer<QLineEdit> field(m_titleField);
        Timers::singleShot(0, this, [field] {
            if (field)
                field->setFocus();
        });
    }
}

void CountdownMomentEditPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_previewHost)
        refreshPreview();
}

// ---- Video choice and saving ------------------------------------------------------------

QFuture<QString> CountdownMomentEditPage::_prepareDesktopVideoPath(const QString &path)
{
    return QtFuture::makeReadyFuture(path);
}

void CountdownMomentEditPage::showMessage(const QString &text) { AppToast::show(this, text); }

void CountdownMomentEditPage::_pickVideo()
{
    const int generation = ++m_pickGeneration;
    OpenFilesRequest request;
    request.title = m_texts.chooseVideo();
    request.filter = kVideoFilter;
    request.multiple = false;
    QPointer<CountdownMomentEditPage> self(this);
    FileDialogs::current().openFiles(this, request, [self, generation](const QStringList &paths) {
        if (!self || generation != self->m_pickGeneration || paths.isEmpty())
            return;
        const QString picked = paths.first();
        if (const std::optional<QString> refusal = _CountdownMomentEditPageState::_checkPickedVideo(picked, self->m_texts)) {
            self->showMessage(*refusal);
            return;
        }
        _prepareDesktopVideoPath(picked).then(QtFuture::Launch::Sync, [self, generation](QFuture<QString> prepared) {
            if (!self || generation != self->m_pickGeneration)
                return;
            QString path;
            try {
                path = prepared.result();
            } catch (const std::exception &e) {
                self->showMessage(self->m_texts.pickVideoFailed(QString::fromLocal8Bit(e.what())));
                return;
            }
            self->state()._useVideo(path);
            self->refresh();
        });
    });
}

void CountdownMomentEditPage::_save()
{
    if (m_saving)
        return;
    if (const std::optional<QString> refusal = state()._saveRefusal()) {
        showMessage(*refusal);
        return;
    }
    m_saving = true;
    QFuture<QString> prepared = state()._needsVideoPath() ? _prepareDesktopVideoPath(state()._videoPath)
                                                                : QtFuture::makeReadyFuture(QString());
    QPointer<CountdownMomentEditPage> self(this);
    prepared.then(QtFuture::Launch::Sync, [self](QFuture<QString> done) {
        if (!self)
            return;
        QString path;
        try {
            path = done.result();
        } catch (const std::exception &e) {
            self->m_saving = false;
            self->showMessage(self->m_texts.saveFailed(QString::fromLocal8Bit(e.what())));
            return;
        }
        const auto built = self->state()._buildMomentToSave(path, Clock::nowMicros(),
                                                            QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (const auto *refusal = std::get_if<_CountdownMomentEditPageState::Refusal>(&built)) {
            self->m_saving = false;
            self->showMessage(refusal->message);
            return;
        }
        const CountdownMoment moment = std::get<CountdownMoment>(built);
        CountdownMomentManager &store = CountdownMomentManager::instance();
        const QFuture<void> write = self->state().moment ? store.updateMoment(moment) : store.addMoment(moment);
        FutureSteps::whenFinished(write, self.data(), [self, moment](std::optional<QString> error) {
            if (!self)
                return;
            self->m_saving = false;
            if (error)
                self->showMessage(self->m_texts.saveFailed(*error));
            else
                self->finishSave(moment);
        });
    });
}

void CountdownMomentEditPage::finishSave(const CountdownMoment &saved)
{
    closeCommonDialog(this, QVariant::fromValue(saved));
}
