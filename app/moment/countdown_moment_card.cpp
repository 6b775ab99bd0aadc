#include "moment/countdown_moment_card.h"

#include "design/app_icons.h"
#include "design/focus_ring.h"
#include "flip_clock/digit_font.h"
#include "generated/intl/s.h"
#include "moment/moment_flip_tile.h"
#include "moment/moment_template_backdrop.h"
#include "moment/moment_template_catalog.h"
#include "moment/video_thumbnailer.h"
#include "platform/assets.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/icu_date_format.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr qint64 kSecond = 1'000'000;
constexpr qint64 kDay = 86'400 * kSecond;

QFont uiFont(double pixelSize, bool bold = false)
{
    QFont f;
    f.setPixelSize(std::max(1, int(pixelSize)));
    f.setBold(bold);
    return f;
}

QString twoDigits(qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The thumbnail picture decoded at twice the card's width.
QImage decodeAtWidth(const QString &path, int width)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0)
        reader.setScaledSize(QSize(width, std::max(1, size.height() * width / size.width())));
    return reader.read();
}

}  // namespace

// The texts, clock row and badges over the card's background layers.
class _CountdownMomentCardFace : public QWidget {
public:
    explicit _CountdownMomentCardFace(CountdownMomentCard *card) : QWidget(card), m_card(card)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    std::function<void(QPainter &)> paintFace;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (paintFace)
            paintFace(p);
    }

private:
    CountdownMomentCard *m_card;
};

CountdownMomentCard::CountdownMomentCard(const CountdownMoment &moment, double width, bool isPreview,
                                         std::function<void()> onTap, std::function<void()> onLongPress,
                                         std::function<void()> onToggle, QWidget *parent)
    : QWidget(parent), m_moment(moment), m_width(width), m_isPreview(isPreview), m_onTap(std::move(onTap)),
      m_onLongPress(std::move(onLongPress)), m_onToggle(std::move(onToggle))
{
    resize(sizeHint());
    rebuildLayers();
    if (!m_moment.usesLightweightTemplate())
        loadThumbnail();
    // A list card takes the keyboard: Space or Enter opens it as a tap does.
    if (!m_isPreview)
        FocusRing::attach(this, 14);
}

void CountdownMomentCard::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (!m_isPreview && !event->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        if (m_onTap)
            m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

QSize CountdownMomentCard::sizeHint() const
{
    return QSize(int(m_width), int(m_isPreview ? m_width / 3 : m_width / 2));
}

void CountdownMomentCard::setMoment(const CountdownMoment &moment)
{
    const bool same = moment.videoPath == m_moment.videoPath && moment.templateId == m_moment.templateId;
    m_moment = moment;
    if (!same) {
        m_thumbnailPath.reset();
        m_thumbnail = QImage();
        m_loading = false;
        ++m_loadGeneration;  // a load under way no longer counts
        rebuildLayers();
        if (!m_moment.usesLightweightTemplate())
            loadThumbnail();
    } else {
        rebuildLayers();
    }
    update();
}

void CountdownMomentCard::loadThumbnail()
{
    if (m_loading)
        return;
    m_loading = true;
    const int generation = m_loadGeneration;
    const QString path = m_moment.videoPath;
    if (path.startsWith(QStringLiteral("assets/"))) {
        const QString last = path.section('/', -1);
        const QString name = last.section('.', 0, 0);
        m_thumbnailPath.reset();
        for (const char *ext : {"png", "jpg", "jpeg"}) {
            const QString candidate = QStringLiteral("assets/images/thumb/%1.%2").arg(name, QLatin1String(ext));
            QImage image = decodeAtWidth(Assets::path(candidate), int(2 * m_width));
            if (!image.isNull()) {
                m_thumbnailPath = candidate;
                m_thumbnail = image;
                break;
            }
        }
        m_loading = false;
        update();
        return;
    }
    QPointer<CountdownMomentCard> self(this);
    VideoThumbnailer::thumbnailFor(path, this, [self, generation](const QString &file) {
        if (!self || self->m_loadGeneration != generation)
            return;
        self->m_loading = false;
        if (file.isEmpty()) {
            self->m_thumbnailPath.reset();
            self->m_thumbnail = QImage();
        } else {
            self->m_thumbnailPath = file;
            self->m_thumbnail = decodeAtWidth(file, int(2 * self->m_width));
        }
        self->update();
    });
}

void CountdownMomentCard::rebuildLayers()
{
    const bool lightweight = MomentTemplateCatalog::isLightweight(m_moment.templateId);
    if (lightweight) {
        if (m_backdrop)
            m_backdrop->setParameters(m_moment.templateId, m_isPreview, false, 15, nullptr);
        else
            m_backdrop = new MomentTemplateBackdrop(m_moment.templateId, m_isPreview, false, 15, nullptr, this);
        m_backdrop->setGeometry(rect());
        m_backdrop->show();
    } else if (m_backdrop) {
        delete m_backdrop.data();
    }
    if (!m_face) {
        m_face = new _CountdownMomentCardFace(this);
        m_face->paintFace = [this](QPainter &p) {
            const double w = width(), h = height();
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(rect()), 8, 8);
            p.setClipPath(clip);
            // Scrim.
            const bool video = !m_moment.usesLightweightTemplate();
            QLinearGradient scrim(0, 0, 0, h);
            scrim.setColorAt(0, QColor(0, 0, 0, int(255 * (video ? 0.20 : 0.02))));
            scrim.setColorAt(1, QColor(0, 0, 0, int(255 * (video ? 0.50 : 0.22))));
            p.fillRect(rect(), scrim);
            // The text column, centred vertically.
            const double titleSize = m_isPreview ? 14 : 12;
            const QString title = m_moment.resolveTitle();
            const QString date = m_isPreview && m_moment.showDate ? dateText() : QString();
            const double gap = m_isPreview ? 6 : 4;
            const QString slogan = m_isPreview && m_moment.showSlogan ? m_moment.resolveSlogan() : QString();
            const Status st = status();
            const Column column =
                columnLayout(h, m_isPreview, !date.isEmpty(), m_moment.showClock, !slogan.isEmpty());
            const double tile = column.rowHeight;
            double y = column.top;
            p.setPen(Qt::white);
            p.setFont(uiFont(titleSize, true));
            p.drawText(QRectF(8, y, w - 16, titleSize * 1.4), Qt::AlignCenter,
                       QFontMetricsF(p.font()).elidedText(title, Qt::ElideRight, w - 16));
            y += titleSize * 1.4;
            if (!date.isEmpty()) {
                p.setFont(uiFont(11));
                p.drawText(QRectF(8, y, w - 16, 11 * 1.4), Qt::AlignCenter,
                           QFontMetricsF(p.font()).elidedText(date, Qt::ElideRight, w - 16));
                y += 11 * 1.4;
            }
            y += gap;
            if (m_moment.showClock) {
                paintClockRow(p, y + tile / 2, tile);
                y += tile;
            }
            y += gap;
            if (!slogan.isEmpty()) {
                p.setPen(Qt::white);
                p.setFont(uiFont(11));
                p.drawText(QRectF(8, y, w - 16, 11 * 1.4), Qt::AlignCenter, slogan);
                y += 11 * 1.4;
            }
            if (!m_isPreview) {
                p.setPen(st.colour);
                QFont f = uiFont(11);
                f.setStyleHint(QFont::Monospace);
                p.setFont(f);
                p.drawText(QRectF(8, y, w - 16, 11 * 1.4), Qt::AlignCenter, st.text);
                // Enabled badge, top right.
                const QRectF badge = badgeRect();
                QColor fill = QColor::fromRgba(m_moment.enabled ? 0xFF4CAF50 : 0xFF9E9E9E);
                fill.setAlphaF(0.8f);
                p.setPen(Qt::NoPen);
                p.setBrush(fill);
                p.drawEllipse(badge);
                AppIcons::paint(p, badge, m_moment.enabled ? AppIcons::alarmOn : AppIcons::alarmOff, badge.width() * 0.6,
                                Qt::white);
                // Type badge, in the bottom corner where the card's lines start
                // (left, or right in a right-to-left layout), its icon outermost.
                const bool yearly = !m_moment.targetDateTime.has_value();
                const bool rtl = layoutDirection() == Qt::RightToLeft;
                const QRectF type(rtl ? w / 2 - 6 : 6, h - 22, w / 2, 18);
                const QRectF icon(rtl ? type.right() - 16 : type.left(), type.top(), 16, 18);
                AppIcons::paint(p, icon, yearly ? AppIcons::repeat : AppIcons::event, 14, Qt::white);
                p.setPen(Qt::white);
                p.setFont(uiFont(11));
                p.drawText(rtl ? type.adjusted(0, 0, -18, 0) : type.adjusted(18, 0, 0, 0),
                           (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                           yearly ? S::current().yearly() : S::current().single());
            }
        };
    }
    _CountdownMomentCardFace *face = m_face;
    face->setGeometry(rect());
    face->raise();
    face->show();
    if (m_isPreview && !m_dateLabel) {
        // The date line's place, keyed for the tests and the edit page.
        m_dateLabel = new QWidget(face);
        m_dateLabel->setObjectName(kPreviewDateKey);
        m_dateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_dateLabel)
        m_dateLabel->setVisible(m_moment.showDate && !dateText().isEmpty());
    face->update();
}

void CountdownMomentCard::resizeEvent(QResizeEvent *)
{
    if (m_backdrop)
        m_backdrop->setGeometry(rect());
    if (m_face)
        m_face->setGeometry(rect());
}

CountdownMomentCard::Column CountdownMomentCard::columnLayout(double h, bool isPreview, bool hasDate, bool showClock,
                                                              bool hasSlogan)
{
    const double line = 11 * 1.4;
    const double tile = isPreview ? 100 : 40;
    const double gap = isPreview ? 6 : 4;
    double texts = (isPreview ? 14 : 12) * 1.4 + 2 * gap;
    if (hasDate)
        texts += line;
    if (hasSlogan)
        texts += line;
    if (!isPreview)
        texts += line;  // the status line
    Column c;
    c.rowHeight = showClock ? std::clamp(h - texts, 0.0, tile) : 0;
    c.height = texts + c.rowHeight;
    c.top = std::max(0.0, (h - c.height) / 2);
    return c;
}

void CountdownMomentCard::paintClockRow(QPainter &p, double centreY, double rowHeight) const
{
    const double z = m_isPreview ? 100 : 40, f = m_isPreview ? 90 : 36, gap = m_isPreview ? 44 : 14;
    const QStringList groups{QStringLiteral("12"), QStringLiteral("25"), QStringLiteral("00")};
    double total = 3 * z + 2 * gap;
    const double shrink = std::min({1.0, (width() - 16) / total, rowHeight / z});
    if (shrink <= 0)
        return;
    p.save();
    p.translate(width() / 2.0, centreY);
    p.scale(shrink, shrink);
    p.setOpacity(m_isPreview ? qBound(0.0, m_moment.clockOpacity, 1.0) : 1.0);
    const quint32 accent = m_moment.usesLightweightTemplate()
                               ? MomentTemplateCatalog::byId(m_moment.templateId).accentColor
                               : 0xFF40C4FF;
    double x = -total / 2;
    for (const QString &digits : groups) {
        if (SettingsManager::_enableFlipClockTexture) {
            MomentFlipTile(digits, z, z, f, accent).paint(p, QPointF(x, -z / 2));
        } else {
            QColor box = QColor::fromRgba(SettingsManager::_digitBackgroundColor);
            box.setAlpha(m_isPreview ? 255 : 165);
            const QRectF r(x, -z / 2, z, z);
            p.setPen(Qt::NoPen);
            p.setBrush(box);
            p.drawRoundedRect(r, 6, 6);
            const QFont font = DigitFont::font(std::max(1.0, f * SettingsManager::_digitTextScale));
            p.setFont(font);
            p.setPen(QColor::fromRgba(SettingsManager::_digitColor));
            p.drawText(r, Qt::AlignCenter, digits);
            p.fillRect(QRectF(r.left(), -1, z, 2), box);
        }
        x += z + gap;
    }
    p.restore();
}

QRectF CountdownMomentCard::badgeRect() const { return QRectF(width() - 30, 6, 24, 24); }

CountdownMomentCard::Status CountdownMomentCard::status() const
{
    if (m_isPreview)
        return {};
    return statusAt(m_moment, CountdownMoment::displayNowMicros());
}

QString CountdownMomentCard::countdownText(qint64 diff)
{
    if (diff < 0)
        return {};
    if (diff >= kDay) {
        const qint64 days = diff / kDay;
        return days == 1 ? S::current().oneDay() : QStringLiteral("%1 %2").arg(days).arg(S::current().days());
    }
    const qint64 seconds = diff / kSecond;
    const qint64 hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    if (hours >= 1)
        return twoDigits(hours) + ':' + twoDigits(minutes) + ':' + twoDigits(rest);
    return twoDigits(minutes) + ':' + twoDigits(rest);
}

CountdownMomentCard::Status CountdownMomentCard::statusAt(const CountdownMoment &moment, qint64 nowMicros)
{
    if (moment.isExpired())
        return {S::current().expired(), QColor::fromRgba(0xFFE57373)};
    if (!moment.enabled)
        return {S::current().disabled(), Qt::white};
    const std::optional<qint64> next = moment.getNextExecutionTime();
    return {next ? countdownText(*next - nowMicros) : QString(), Qt::white};
}

QString CountdownMomentCard::dateText() const
{
    const std::optional<qint64> next = m_moment.getNextExecutionTime();
    const std::optional<qint64> at = next ? next : m_moment.targetDateTime;
    if (!at)
        return {};
    const QString locale = QLocale().name();
    // A preview whose backdrop drifts paints many times a second; the date
    // is formatted again only when its time or the locale changed.
    if (m_dateCache && m_dateCache->at == *at && m_dateCache->locale == locale)
        return m_dateCache->text;
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(*at / 1000);
    const QString pattern = IcuDateFormat::bestPattern(QStringLiteral("MMMEd"), locale);
    const QString text = pattern.isEmpty() ? QString() : IcuDateFormat::format(when.date(), when.time(), pattern, locale);
    m_dateCache = DateCache{*at, locale, text};
    return text;
}

void CountdownMomentCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    p.setClipPath(clip);
    const bool hasPicture = !m_thumbnail.isNull() && m_thumbnailPath &&
                            (m_thumbnailPath->startsWith(QStringLiteral("assets/")) || QFileInfo::exists(*m_thumbnailPath));
    p.fillRect(rect(), hasPicture ? QColor(Qt::transparent) : QColor::fromRgba(0xFF37474F));
    if (m_moment.usesBasicPresentation()) {
        p.fillRect(rect(), QColor::fromRgba(SettingsManager::_backgroundColor));
    } else if (!m_moment.usesLightweightTemplate()) {
        if (hasPicture) {
            const QSizeF s = QSizeF(m_thumbnail.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), m_thumbnail);
        } else {
            QLinearGradient g(0, 0, width(), height());
            g.setColorAt(0, QColor::fromRgba(0xFF1E88E5));
            g.setColorAt(1, QColor::fromRgba(0xFF8E24AA));
            p.fillRect(rect(), g);
        }
    }
}

void CountdownMomentCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_longPressed = false;
    const int generation = ++m_pressGeneration;
    QPointer<CountdownMomentCard> self(this);
    Timers::singleShot(kLongPressMs, this, [self, generation] {
        if (!self || !self->m_pressed || self->m_pressGeneration != generation)
            return;
        self->m_longPressed = true;
        if (self->m_onLongPress)
            self->m_onLongPress();
    });
}

void CountdownMomentCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_longPressed)
        return;
    if (!m_isPreview && badgeRect().contains(event->position())) {
        if (m_onToggle)
            m_onToggle();
        return;
    }
    if (m_onTap)
        m_onTap();
}
