#include "moment/countdown_moment_list_page.h"

#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/focus_ring.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "moment/countdown_moment_card.h"
#include "moment/countdown_moment_edit_page.h"
#include "moment/countdown_moment_manager.h"
#include "moment/moment_page_parts.h"
#include "moment/moment_template_backdrop.h"
#include "moment/moment_template_catalog.h"
#include "platform/periodic_timer.h"
#include "platform/timers.h"
#include "utils/common_dialog.h"
#include "utils/future_steps.h"
#include "utils/toast.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

using namespace MomentPageParts;

namespace {

constexpr quint32 kGround = 0xFFF3F5F8;
constexpr quint32 kBand = 0xFFE9ECF1;
constexpr quint32 kTextDark = 0xFF1F2937;
constexpr quint32 kTextGrey = 0xFF667085;

const S &texts() { return S::current(); }

// A quick-template card: the template's still backdrop with its icon, name and "Set date".
class QuickTemplateFace : public QWidget {
public:
    QuickTemplateFace(const MomentTemplateDefinition &def, QWidget *parent = nullptr) : QWidget(parent), m_def(def)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double w = width(), h = height();
        // The icon at the leading top corner, the forward arrow at the trailing one.
        const Qt::LayoutDirection direction = layoutDirection();
        const bool rtl = direction == Qt::RightToLeft;
        m_def.paintIcon(p, QRectF(rtl ? w - 34 : 10, 10, 24, 24), 22, QColor::fromRgba(m_def.accentColor), direction);
        AppIcons::paint(p, QRectF(rtl ? 10 : w - 26, 12, 16, 16), rtl ? backArrow : forwardArrow, 13,
                        QColor(255, 255, 255, 200));
        const QFont name = AppTheme::font(14, 600);
        const QFont action = AppTheme::font(11, 500);
        p.setPen(Qt::white);
        p.setFont(name);
        const QRectF nameBox(12, h - 44, w - 24, 20);
        p.drawText(nameBox, Qt::AlignLeading | Qt::AlignVCenter,
                   QFontMetricsF(name).elidedText(m_def.label(texts()), Qt::ElideRight, nameBox.width()));
        p.setPen(QColor(255, 255, 255, 210));
        p.setFont(action);
        const QRectF actionBox(12, h - 24, w - 24, 16);
        p.drawText(actionBox, Qt::AlignLeading | Qt::AlignVCenter,
                   QFontMetricsF(action).elidedText(texts().momentQuickTemplateAction(), Qt::ElideRight,
                                                    actionBox.width()));
    }

private:
    const MomentTemplateDefinition &m_def;
};

// A short notice at the bottom of the window: a dark rounded bar with an
// icon and one line of text. It takes no input and goes by itself; a newer
// one replaces it.
class BottomNotice : public QWidget {
public:
    static constexpr int kBottomGap = 24;

    explicit BottomNotice(QString text) : m_text(std::move(text))
    {
        setObjectName(QStringLiteral("moment_bottom_notice"));
        setAccessibleName(m_text);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QString text() const { return m_text; }
    QRectF barRect() const
    {
        const QFontMetricsF fm(AppTheme::font(14, 500));
        const double w = std::min(width() - 32.0, 16 + 20 + 10 + fm.horizontalAdvance(m_text) + 20);
        return QRectF((width() - w) / 2, height() - kBottomGap - 44, w, 44);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bar = barRect();
        AppTheme::paintShadow(p, bar, 10, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(0xFF000000, 0.82));
        p.drawRoundedRect(bar, 10, 10);
        AppIcons::paint(p, QRectF(bar.left() + 16, bar.top(), 20, bar.height()), AppIcons::infoOutline, 18,
                        QColor(255, 255, 255, 220));
        const QFont f = AppTheme::font(14, 500);
        p.setFont(f);
        p.setPen(Qt::white);
        const QRectF text = bar.adjusted(16 + 20 + 10, 0, -20, 0);
        p.drawText(text, Qt::AlignLeading | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, text.width()));
    }

private:
    QString m_text;
};

QPointer<BottomNotice> &shownNotice()
{
    static QPointer<BottomNotice> notice;
    return notice;
}

void showBottomNotice(QWidget *context, const QString &text, int durationMs)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return;
    delete shownNotice().data();
    auto *notice = new BottomNotice(text);
    host->addFloating(notice);
    shownNotice() = notice;
    Timers::singleShot(durationMs, notice, [notice] { delete notice; });
}

}  // namespace

CountdownMomentListPage::CountdownMomentListPage(QWidget *context, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moment_list_page"));
    const double windowHeight = context ? context->window()->height() : 720;
    m_size = QSize(MomentListLayout::kDialogWidth, int(std::floor(MomentListLayout::dialogHeight(windowHeight))));
    buildSettingsPageTheme().applyTo(this);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("moment_overview"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(true);
    QPalette pal = m_scroll->palette();
    pal.setColor(QPalette::Window, AppTheme::color(kGround));
    m_scroll->setPalette(pal);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_scroll->viewport()->setPalette(pal);

    auto *add = new DesktopDialogIconButton(MomentPageParts::add, texts().addMomentTooltip(), [this] {
        _handleAddMoment();
    });
    add->setObjectName(QStringLiteral("moment-add-button"));
    DesktopDialogFrame::Options o;
    o.title = texts().importantMomentTitle();
    o.subtitle = texts().importantMomentSubtitle();
    o.icon = celebration;
    o.headerActions = {add};
    o.expandContent = true;
    m_frame = new DesktopDialogFrame(m_scroll, std::move(o), this);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_frame);

    m_refreshTimer = new PeriodicTimer(this);
    m_refreshTimer->start(1000, [this] { _refresh(); });
    _buildMomentOverview();
}

CountdownMomentListPage::~CountdownMomentListPage() { m_refreshTimer->stop(); }

std::vector<CountdownMomentCard *> CountdownMomentListPage::cards() const
{
    std::vector<CountdownMomentCard *> out;
    for (const auto &c : m_cards)
        if (c)
            out.push_back(c);
    return out;
}

void CountdownMomentListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (overviewWidth() != m_builtForWidth)
        _buildMomentOverview();
}

int CountdownMomentListPage::overviewWidth() const
{
    // The overview spans the page; its scroll bar takes its share. Before the
    // page has its size, the size it asks for.
    const int extent = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    const int page = testAttribute(Qt::WA_Resized) ? width() : m_size.width();
    return page - extent;
}

void CountdownMomentListPage::_buildMomentOverview()
{
    ++m_builds;
    const std::vector<CountdownMomentRef> moments = CountdownMomentManager::instance().getMoments();
    m_builtForWidth = overviewWidth();
    const double width = m_builtForWidth;
    const int scrollTop = m_scroll->verticalScrollBar()->value();

    m_cards.clear();
    m_shownIds.clear();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("moment_overview_body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 16, 0, 18);
    column->setSpacing(0);
    const int m = MomentListLayout::kMargin;
    const auto section = [&](QWidget *w, int top = 0) {
        auto *holder = new QVBoxLayout;
        holder->setContentsMargins(m, top, m, 0);
        holder->addWidget(w);
        column->addLayout(holder);
    };
    QLabel *mine = label(texts().momentMyMomentsTitle(), 16, 700, kTextDark, body);
    mine->setObjectName(QStringLiteral("moment_my_moments_title"));
    section(mine);
    if (moments.empty())
        section(_buildEmptyMomentState(), 12);
    else
        section(_buildMomentGrid(moments, width), 12);
    column->addSpacing(18);
    auto *band = new Card(AppTheme::color(kBand), Qt::transparent, 0, 0, body);
    band->setObjectName(QStringLiteral("moment_band"));
    band->setFixedHeight(8);
    column->addWidget(band);
    QLabel *quick = label(texts().momentQuickTemplatesTitle(), 16, 700, kTextDark, body);
    section(quick, 16);
    QLabel *hint = label(texts().momentQuickTemplatesSubtitle(), 12, 400, kTextGrey, body);
    hint->setWordWrap(true);
    section(hint, 4);
    section(_buildQuickTemplateGrid(width), 12);
    column->addStretch(1);

    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(body);
    body->setAutoFillBackground(false);
    m_body = body;
    if (old)
        old->deleteLater();
    m_scroll->verticalScrollBar()->setValue(scrollTop);
    for (const CountdownMomentRef &ref : moments)
        m_shownIds.push_back(ref->id);
}

QWidget *CountdownMomentListPage::_buildMomentGrid(const std::vector<CountdownMomentRef> &moments, double width)
{
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("moment_grid"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(MomentListLayout::kCardGap);
    const int columns = MomentListLayout::momentColumns(width);
    const double cell = std::floor(MomentListLayout::cellWidth(width, columns, MomentListLayout::kCardGap));
    QPointer<CountdownMomentListPage> self(this);
    for (int i = 0; i < int(moments.size()); ++i) {
        const CountdownMomentRef ref = moments[i];
        auto *card = new CountdownMomentCard(
            *ref, cell, false,
            [self, ref] {
                if (!self)
                    return;
                // The record as the store holds it now, not as it was when the grid was built.
                CountdownMomentRef current = ref;
                for (const CountdownMomentRef &m : CountdownMomentManager::instance().getMoments())
                    if (m->id == ref->id)
                        current = m;
                self->_showEditPage(*current).then(QtFuture::Launch::Sync, [self](std::optional<CountdownMoment> saved) {
                    if (self && saved)
                        self->_buildMomentOverview();
                });
            },
            [self, ref] {
                if (!self)
                    return;
                if (ref->isLockedBuiltInMoment())
                    self->_showBuiltInMomentLockedTip();
                else
                    self->_showDeleteDialog(ref);
            },
            [self, id = ref->id] {
                if (self)
                    self->_toggle(id);
            },
            grid);
        card->setObjectName(QStringLiteral("moment_card_") + ref->id);
        card->setFixedSize(card->sizeHint());
        layout->addWidget(card, i / columns, i % columns, Qt::AlignLeft | Qt::AlignTop);
        m_cards.emplace_back(card);
    }
    layout->setColumnStretch(columns, 1);
    return grid;
}

QWidget *CountdownMomentListPage::_buildEmptyMomentState()
{
    auto *tile = new Card(Qt::white, AppTheme::color(0xFFE4E6EA), 1, 14);
    tile->setObjectName(QStringLiteral("moment_empty_state"));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    QColor tint = AppTheme::color(SettingsPageTheme::accent);
    tint.setAlphaF(0.10f);
    auto *square = new Card(tint, Qt::transparent, 0, 10, tile);
    square->setFixedSize(44, 44);
    auto *icon = new IconView(eventAvailable, 24, AppTheme::color(SettingsPageTheme::accent), square);
    icon->move(10, 10);
    row->addWidget(square, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(label(::texts().noMomentTitle(), 15, 600, kTextDark, tile));
    QLabel *sub = label(::texts().noMomentSubtitle(), 12, 400, kTextGrey, tile);
    sub->setWordWrap(true);
    sub->setMaximumHeight(QFontMetrics(sub->font()).lineSpacing() * 2 + 2);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    return tile;
}

QWidget *CountdownMomentListPage::_buildQuickTemplateGrid(double width)
{
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("moment_quick_template_grid"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(MomentListLayout::kQuickGap);
    const int columns = MomentListLayout::quickColumns(width);
    const double cell = std::floor(MomentListLayout::cellWidth(width, columns, MomentListLayout::kQuickGap));
    const auto templates = MomentTemplateCatalog::selectableTemplates();
    for (int i = 0; i < int(templates.size()); ++i)
        layout->addWidget(_buildQuickTemplateCard(templates[i].id, cell), i / columns, i % columns,
                          Qt::AlignLeft | Qt::AlignTop);
    layout->setColumnStretch(columns, 1);
    return grid;
}

QWidget *CountdownMomentListPage::_buildQuickTemplateCard(const QString &templateId, double width)
{
    const MomentTemplateDefinition &def = MomentTemplateCatalog::byId(templateId);
    auto *card = new PaintedButton([](QPainter &p, const QRectF &r, const PaintedButton &) {
        // The soft shadow under the backdrop.
        for (int i = 3; i >= 1; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 10 * (4 - i)));
            p.drawRoundedRect(r.adjusted(3 - i, 4 - i, i - 3, 0), 14, 14);
        }
    });
    card->setObjectName(QStringLiteral("moment_quick_template_") + templateId);
    card->setAccessibleName(def.label(texts()));
    card->setFixedSize(int(width), int(std::floor(width / MomentListLayout::kQuickAspect)));
    auto *backdrop = new MomentTemplateBackdrop(templateId, false, false, 15, new QuickTemplateFace(def), card);
    backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    backdrop->setGeometry(0, 0, card->width(), card->height() - 3);
    QPainterPath path;
    path.addRoundedRect(QRectF(backdrop->rect()), 14, 14);
    backdrop->setMask(QRegion(path.toFillPolygon().toPolygon()));
    auto *border = new Card(Qt::transparent, QColor(255, 255, 255, 46), 1, 14, card);
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    border->setGeometry(backdrop->geometry());
    // Tab reaches each shortcut; Space or Enter opens it.
    FocusRing::attach(card, 14);
    QPointer<CountdownMomentListPage> self(this);
    connect(card, &QAbstractButton::clicked, this, [self, templateId] {
        if (self)
            self->_handleAddMoment(templateId);
    });
    return card;
}

void CountdownMomentListPage::_handleAddMoment(const std::optional<QString> &initialTemplateId)
{
    QPointer<CountdownMomentListPage> self(this);
    _showEditPage(std::nullopt, initialTemplateId).then(QtFuture::Launch::Sync, [self](std::optional<CountdownMoment> saved) {
        if (self && saved)
            self->_buildMomentOverview();
    });
}

QFuture<std::optional<CountdownMoment>> CountdownMomentListPage::_showEditPage(
    const std::optional<CountdownMoment> &moment, const std::optional<QString> &initialTemplateId)
{
    CommonDialogOptions o;
    o.width = 460;
    o.height = 590;
    o.barrierDismissible = false;
    o.contentPadding = QMarginsF(0, 0, 0, 0);
    o.showActions = false;
    o.actionHeight = 0;
    auto *page = new CountdownMomentEditPage(moment, initialTemplateId);
    auto promise = std::make_shared<QPromise<std::optional<CountdownMoment>>>();
    promise->start();
    showCommonDialog(this, page, std::move(o)).then(QtFuture::Launch::Sync, [promise](QFuture<QVariant> closed) {
        std::optional<CountdownMoment> saved;
        if (closed.resultCount() > 0 && closed.result().canConvert<CountdownMoment>())
            saved = closed.result().value<CountdownMoment>();
        promise->addResult(saved);
        promise->finish();
    });
    return promise->future();
}

void CountdownMomentListPage::_showDeleteDialog(const CountdownMomentRef &moment)
{
    if (moment->isLockedBuiltInMoment()) {
        _showBuiltInMomentLockedTip();
        return;
    }
    auto *text = label(texts().deleteConfirmContent(moment->resolveTitle()), 14, 400, 0xFF344054);
    text->setObjectName(QStringLiteral("moment_delete_text"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    CommonDialogOptions o;
    o.title = texts().deleteConfirmTitle();
    o.width = 320;
    o.height = 96;
    o.okText = texts().delete_();
    o.destructiveOk = true;
    o.barrierDismissible = true;
    QPointer<CountdownMomentListPage> self(this);
    const QString id = moment->id;
    o.onOkPressed = [self, id](QWidget *) -> QFuture<void> {
        QFuture<void> done = CountdownMomentManager::instance().deleteMoment(id);
        FutureSteps::whenFinished(done, self.data(), [self](std::optional<QString> error) {
            if (!self)
                return;
            if (error) {
                AppToast::show(self, texts().saveFailed(*error));
                return;
            }
            self->_buildMomentOverview();
            showIconTips(self, texts().deleted(), 1000, AppIcons::checkCircle, 0xFF4CAF50);
        });
        return done;
    };
    showCommonDialog(this, text, std::move(o));
}

void CountdownMomentListPage::_showBuiltInMomentLockedTip()
{
    if (!isVisible())
        return;
    showBottomNotice(this, texts().defaultMomentLockedTip(), 1000);
}

void CountdownMomentListPage::_toggle(const QString &id)
{
    QPointer<CountdownMomentListPage> self(this);
    FutureSteps::whenFinished(CountdownMomentManager::instance().toggleEnabled(id), this,
                              [self](std::optional<QString> error) {
                                  if (!self)
                                      return;
                                  if (error)
                                      AppToast::show(self, texts().saveFailed(*error));
                                  else
                                      self->_refresh();
                              });
}

void CountdownMomentListPage::_refresh()
{
    const std::vector<CountdownMomentRef> moments = CountdownMomentManager::instance().getMoments();
    bool same = moments.size() == m_shownIds.size() && moments.size() == m_cards.size();
    for (size_t i = 0; same && i < moments.size(); ++i)
        same = moments[i]->id == m_shownIds[i] && m_cards[i];
    if (!same) {
        _buildMomentOverview();
        return;
    }
    for (size_t i = 0; i < moments.size(); ++i)
        m_cards[i]->setMoment(*moments[i]);
}
