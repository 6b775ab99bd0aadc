#include "utils/date_time_widget.h"

#include "design/app_theme.h"
#include "generated/intl/message_lookup.h"
#include "platform/clock.h"
#include "platform/periodic_timer.h"
#include "settings/settings_manager.h"
#include "utils/icu_date_format.h"

#include <QFontMetricsF>
#include <QPainter>
#include <unicode/ubidi.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

double digitCell(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    return widest;
}

}  // namespace

DateTimeWidget::DateTimeWidget(double fontSize, quint32 color, QWidget *parent)
    : QWidget(parent), m_fontSize(fontSize), m_color(color), m_shown(Clock::now())
{
    setObjectName(QStringLiteral("date-time-line"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DateTimeWidget::setFontSize(double fontSize)
{
    if (fontSize == m_fontSize)
        return;
    m_fontSize = fontSize;
    updateGeometry();
    update();
}

void DateTimeWidget::setColor(quint32 color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QString DateTimeWidget::format(const QDateTime &time)
{
    const QString pattern = SettingsManager::isLanguageChinese() ? QStringLiteral("M月d日 E HH:mm:ss")
                                                                 : QStringLiteral("E, MMMM d, HH:mm:ss");
    return IcuDateFormat::format(time.date(), time.time(), pattern, intl::defaultLocaleName());
}

QString DateTimeWidget::text() const { return format(m_shown); }

void DateTimeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_timer)
        return;
    m_timer = new PeriodicTimer(this);
    m_timer->start(1000, [this] { tick(); });
}

void DateTimeWidget::tick()
{
    if (!isVisible())
        return;
    const QSize before = sizeHint();
    m_shown = Clock::now();
    if (sizeHint() != before)
        updateGeometry();  // for a layout around it; the clock page gives it the page's width
    update();
}

QFont DateTimeWidget::lineFont() const
{
    QFont font = AppTheme::font(m_fontSize);
    font.setPixelSize(std::max(1, int(std::lround(m_fontSize))));
    return font;
}

QList<QString> DateTimeWidget::runs(const QString &text)
{
    // Each digit on its own, the text between digits in one piece (so it is shaped as a whole).
    QList<QString> out;
    QString pending;
    for (QChar c : text) {
        if (c.isDigit()) {
            if (!pending.isEmpty())
                out << std::exchange(pending, QString());
            out << QString(c);
        } else {
            pending += c;
        }
    }
    if (!pending.isEmpty())
        out << pending;
    return out;
}

QList<QString> DateTimeWidget::visualRuns(const QString &text, bool rightToLeft)
{
    // The pieces from left to right as they are seen: ICU's bidi algorithm
    // orders the line's runs (an Arabic date reads right to left, its time
    // left to right), and the left-to-right runs keep their digits in cells.
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(int32_t(text.size()), 0, &error),
                                                        &ubidi_close);
    if (U_SUCCESS(error))
        ubidi_setPara(bidi.get(), reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                      rightToLeft ? 1 : UBIDI_DEFAULT_LTR, nullptr, &error);
    const int32_t count = U_SUCCESS(error) ? ubidi_countRuns(bidi.get(), &error) : 0;
    if (U_FAILURE(error))
        return runs(text);
    QList<QString> out;
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0, length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), i, &start, &length);
        const QString run = text.mid(start, length);
        if (direction == UBIDI_LTR)
            out << runs(run);
        else
            out << run;  // right-to-left words, shaped and ordered as a whole (digits never end up here)
    }
    return out;
}

double DateTimeWidget::lineWidth(const QString &text) const
{
    const QFontMetricsF metrics(lineFont());
    const double cell = digitCell(metrics);
    double width = 0;
    for (const QString &run : visualRuns(text, layoutDirection() == Qt::RightToLeft))
        width += run.size() == 1 && run.front().isDigit() ? cell : metrics.horizontalAdvance(run);
    return width;
}

QSize DateTimeWidget::sizeHint() const
{
    const QFontMetricsF metrics(lineFont());
    return {int(std::ceil(lineWidth(text()))) + 2, int(std::ceil(metrics.height()))};
}

void DateTimeWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = lineFont();
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(AppTheme::color(m_color));
    const QString line = text();
    const double cell = digitCell(metrics);
    double x = (width() - lineWidth(line)) / 2.0;
    const double baseline = (height() - metrics.height()) / 2.0 + metrics.ascent();
    for (const QString &run : visualRuns(line, layoutDirection() == Qt::RightToLeft)) {
        const double w = metrics.horizontalAdvance(run);
        if (run.size() == 1 && run.front().isDigit()) {
            p.drawText(QPointF(x + (cell - w) / 2.0, baseline), run);
            x += cell;
        } else {
            p.drawText(QPointF(x, baseline), run);
            x += w;
        }
    }
}
