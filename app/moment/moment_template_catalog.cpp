#include "moment/moment_template_catalog.h"

#include <QPainter>

#include "generated/intl/s.h"

namespace {

using Style = MomentParticleStyle;

MomentTemplateDefinition entry(const char *id, AppIcons::Icon icon, std::array<quint32, 3> gradient, quint32 accent,
                               quint32 secondary, Style style, bool yearly, double opacity)
{
    MomentTemplateDefinition d;
    d.id = QString::fromLatin1(id);
    d.icon = icon;
    d.gradient = gradient;
    d.accentColor = accent;
    d.secondaryColor = secondary;
    d.particleStyle = style;
    d.yearlyByDefault = yearly;
    d.defaultClockOpacity = opacity;
    return d;
}

std::vector<MomentTemplateDefinition> makeTemplates()
{
    namespace I = AppIcons;
    std::vector<MomentTemplateDefinition> t{
        entry("birthday", I::cake, {0xFF2A0B16, 0xFF7A2638, 0xFF3A1230}, 0xFFFF8B5C, 0xFFFFD166, Style::confetti, true,
              0.80),
        entry("anniversary", I::favoriteBorder, {0xFF260B21, 0xFF7B2653, 0xFF441B5B}, 0xFFFF73A8, 0xFFFFC0A8,
              Style::sparkles, true, 0.78),
        entry("exam", I::menuBook, {0xFF06182A, 0xFF0B4662, 0xFF142D52}, 0xFF62D6C8, 0xFF72A7FF, Style::stars, false,
              0.84),
        entry("wedding", I::diamond, {0xFF21110B, 0xFF68402C, 0xFF3D1D1B}, 0xFFFFD19A, 0xFFFF8FA3, Style::petals, false,
              0.80),
        entry("travel", I::flightTakeoff, {0xFF032328, 0xFF08736B, 0xFF123B5E}, 0xFF65E6C4, 0xFF70C8FF, Style::bubbles,
              false, 0.84),
        entry("concert", I::equalizer, {0xFF05030C, 0xFF5F0878, 0xFF15153D}, 0xFFFF4FDB, 0xFF8D7BFF, Style::beams, false,
              0.74),
        entry("launch", I::rocketLaunch, {0xFF06142E, 0xFF143E8F, 0xFF2D155B}, 0xFFFFA45B, 0xFF56D9FF, Style::orbit,
              false, 0.78),
        entry("atmosphere_morning_mist", I::wbTwilight, {0xFFEAF1F7, 0xFFC9D9E7, 0xFFB4C7D8}, 0xFF5B7FA3, 0xFFE7C87A,
              Style::bubbles, false, 0.82),
        entry("atmosphere_sage", I::eco, {0xFFDDE8D8, 0xFFAFC5B0, 0xFF789381}, 0xFF2F6B51, 0xFFE1B55B, Style::petals,
              false, 0.82),
        entry("atmosphere_amber", I::wbSunny, {0xFF100C05, 0xFF5A380F, 0xFF211407}, 0xFFFFD05A, 0xFFF08A43,
              Style::orbit, false, 0.82),
        entry("atmosphere_graphite", I::darkMode, {0xFF020303, 0xFF141A18, 0xFF050807}, 0xFFA6E45F, 0xFF4DD7A8,
              Style::sparkles, false, 0.82),
        entry("atmosphere_blush", I::localFlorist, {0xFFF1ECF8, 0xFFD8CDEA, 0xFFB5A6CF}, 0xFF694A88, 0xFFD79A5B,
              Style::petals, false, 0.82),
    };
    t[4].mirrorIconInRightToLeft = true;  // travel
    return t;
}

// The selectable templates' texts, by position in the table.
struct SelectableTexts {
    QString (S::*name)() const;
    QString (S::*quote)() const;
};
constexpr SelectableTexts kSelectableTexts[MomentTemplateCatalog::kSelectableCount] = {
    {&S::momentTemplateBirthday, &S::momentQuoteBirthday},
    {&S::momentTemplateAnniversary, &S::momentQuoteAnniversary},
    {&S::momentTemplateExam, &S::momentQuoteExam},
    {&S::momentTemplateWedding, &S::momentQuoteWedding},
    {&S::momentTemplateTravel, &S::momentQuoteTravel},
    {&S::momentTemplateConcert, &S::momentQuoteConcert},
    {&S::momentTemplateLaunch, &S::momentQuoteLaunch},
};

// The position of a selectable id in the table, or -1.
int selectableIndex(const QString &id)
{
    const auto &t = MomentTemplateCatalog::templates();
    for (int i = 0; i < MomentTemplateCatalog::kSelectableCount; ++i)
        if (t[std::size_t(i)].id == id)
            return i;
    return -1;
}

}  // namespace

const std::vector<MomentTemplateDefinition> &MomentTemplateCatalog::templates()
{
    static const std::vector<MomentTemplateDefinition> table = makeTemplates();
    return table;
}

std::span<const MomentTemplateDefinition> MomentTemplateCatalog::selectableTemplates()
{
    return std::span<const MomentTemplateDefinition>(templates().data(), kSelectableCount);
}

const MomentTemplateDefinition &MomentTemplateCatalog::basicTemplate()
{
    static const MomentTemplateDefinition basic =
        entry("basic", AppIcons::notificationsActive, {0xFF161616, 0xFF202020, 0xFF121212}, 0xFFE8E8E8, 0xFFBDBDBD,
              Style::sparkles, false, 0.82);
    return basic;
}

const MomentTemplateDefinition &MomentTemplateCatalog::byId(const QString &id)
{
    if (id == basicTemplate().id)
        return basicTemplate();
    for (const MomentTemplateDefinition &d : templates())
        if (d.id == id)
            return d;
    return templates().front();
}

bool MomentTemplateCatalog::isLightweight(const QString &id) { return selectableIndex(id) >= 0; }

void MomentTemplateDefinition::paintIcon(QPainter &painter, const QRectF &rect, double pixelSize, const QColor &color,
                                         Qt::LayoutDirection direction) const
{
    if (!mirrorIconInRightToLeft || direction != Qt::RightToLeft) {
        AppIcons::paint(painter, rect, icon, pixelSize, color);
        return;
    }
    painter.save();
    painter.translate(rect.center());
    painter.scale(-1, 1);
    painter.translate(-rect.center());
    AppIcons::paint(painter, rect, icon, pixelSize, color);
    painter.restore();
}

QString MomentTemplateDefinition::label(const S &texts) const
{
    const int i = selectableIndex(id);
    return i < 0 ? texts.momentTemplateCustomVideo() : (texts.*kSelectableTexts[i].name)();
}

QString MomentTemplateDefinition::quote(const S &texts) const
{
    const int i = selectableIndex(id);
    return i < 0 ? QString() : (texts.*kSelectableTexts[i].quote)();
}
