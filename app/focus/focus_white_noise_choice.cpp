#include "focus/focus_white_noise_choice.h"

#include "design/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

AppIcons::Icon focusWhiteNoiseIcon(int type)
{
    switch (type) {
    case 1: return AppIcons::waves;
    case 2: return AppIcons::cloud;
    case 3: return AppIcons::flame;
    case 4: return AppIcons::water;
    case 5: return AppIcons::forest;
    case 6: return AppIcons::coffee;
    case 7: return AppIcons::graphicEq;
    case 8: return AppIcons::bird;
    case 9: return AppIcons::thunderstorm;
    case 10: return AppIcons::nightlightRound;
    case 11: return AppIcons::eco;
    case 12: return AppIcons::waterDrop;
    default: return AppIcons::waves;
    }
}

namespace {
constexpr int kChoiceHeight = 40;
constexpr int kGap = 8;
}  // namespace

FocusWhiteNoiseChoice::FocusWhiteNoiseChoice(int type, const QString &name, bool selected, bool compact,
                                             QWidget *parent)
    : QAbstractButton(parent), m_type(type), m_selected(selected), m_compact(compact)
{
    setObjectName(QStringLiteral("focus-white-noise-choice-%1").arg(type));
    setText(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void FocusWhiteNoiseChoice::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize FocusWhiteNoiseChoice::sizeHint() const { return QSize(m_compact ? 104 : 120, kChoiceHeight); }

void FocusWhiteNoiseChoice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accentColor = QColor::fromRgba(accent);
    const double border = m_selected ? 2 : 1;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QColor fill = m_selected ? AppTheme::color(accent, 0.10) : AppTheme::color(0xFF000000, isDown() ? 0.07 : 0.035);
    p.setPen(QPen(m_selected ? accentColor : AppTheme::color(0xFF000000, hasFocus() ? 0.35 : 0.10), border));
    p.setBrush(fill);
    p.drawRoundedRect(box, 10, 10);

    const double iconSize = 18;
    const QRectF icon(10, (height() - iconSize) / 2, iconSize, iconSize);
    AppIcons::paint(p, icon, focusWhiteNoiseIcon(m_type), iconSize,
                    m_selected ? accentColor : AppTheme::color(0xFF8A8F99));
    QFont f = AppTheme::font(13, m_selected ? QFont::Bold : QFont::Medium);
    p.setFont(f);
    p.setPen(m_selected ? accentColor : AppTheme::color(AppTheme::textPrimary));
    const QRectF text(icon.right() + 6, 0, width() - icon.right() - 6 - 8, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(this->text(), Qt::ElideRight, text.width()));
}

FocusChoiceWrap::FocusChoiceWrap(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("focus-white-noise-choices"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FocusChoiceWrap::addChoice(QWidget *choice)
{
    choice->setParent(this);
    m_choices.append(choice);
    choice->show();
    place();
    updateGeometry();
}

int FocusChoiceWrap::columnsFor(int width) const
{
    if (m_choices.isEmpty())
        return 1;
    const int w = m_choices.first()->sizeHint().width();
    return std::max(1, (width + kGap) / (w + kGap));
}

int FocusChoiceWrap::heightForWidth(int width) const
{
    if (m_choices.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int rows = int((m_choices.size() + columns - 1) / columns);
    const int h = m_choices.first()->sizeHint().height();
    return rows * h + (rows - 1) * kGap;
}

QSize FocusChoiceWrap::sizeHint() const
{
    const int w = m_choices.isEmpty() ? 0 : m_choices.first()->sizeHint().width();
    const int width = 4 * w + 3 * kGap;
    return QSize(width, heightForWidth(width));
}

void FocusChoiceWrap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void FocusChoiceWrap::place()
{
    if (m_choices.isEmpty())
        return;
    const QSize tile = m_choices.first()->sizeHint();
    const int columns = columnsFor(width());
    for (int i = 0; i < m_choices.size(); ++i) {
        const int row = i / columns;
        const int inRow = std::min<int>(columns, int(m_choices.size()) - row * columns);
        const int rowWidth = inRow * tile.width() + (inRow - 1) * kGap;
        const int left = (width() - rowWidth) / 2;
        const int column = i % columns;
        m_choices[i]->setGeometry(left + column * (tile.width() + kGap), row * (tile.height() + kGap), tile.width(),
                                  tile.height());
    }
}
