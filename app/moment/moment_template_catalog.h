#pragma once
// The moment templates: a fixed, compiled-in table that gives a moment its
// look (gradient, accent and secondary colours, particle style, icon) and the
// defaults a new moment starts with.
//
// - `templates`: twelve entries. The first seven are the selectable templates
//   a user picks for a moment (birthday .. launch); those play a generated
//   effect instead of a video. The last five are atmosphere backgrounds that
//   the atmosphere themes of the settings store name by id.
// - `basicTemplate`: the plain look of a "basic" moment; not in `templates`.
// - `byId` never fails: an unknown id ("video", "new_year", "") gives the
//   birthday entry, so a painter always has colours to draw.
//
// Names and quotes are texts of the catalogues, looked up by id; every id
// that is not selectable is labelled "Custom video" and has no quote.
#include "design/app_icons.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

class S;

enum class MomentParticleStyle { confetti, sparkles, stars, petals, bubbles, beams, orbit };

class QPainter;

struct MomentTemplateDefinition {
    QString id;
    AppIcons::Icon icon = AppIcons::none;
    bool mirrorIconInRightToLeft = false;  // the aeroplane takes off the other way in Arabic
    std::array<quint32, 3> gradient{};      // ARGB, in gradient order
    quint32 accentColor = 0;
    quint32 secondaryColor = 0;
    MomentParticleStyle particleStyle = MomentParticleStyle::confetti;
    bool yearlyByDefault = false;
    double defaultClockOpacity = 0.82;

    // The icon centred in rect, turned round for a right-to-left layout when
    // the template asks for it.
    void paintIcon(QPainter &painter, const QRectF &rect, double pixelSize, const QColor &color,
                   Qt::LayoutDirection direction) const;

    // The display name and the quote in the texts' language.
    QString label(const S &texts) const;
    QString quote(const S &texts) const;
};

class MomentTemplateCatalog {
public:
    MomentTemplateCatalog() = delete;

    static const std::vector<MomentTemplateDefinition> &templates();
    static std::span<const MomentTemplateDefinition> selectableTemplates();  // the first seven
    static const MomentTemplateDefinition &basicTemplate();

    static const MomentTemplateDefinition &byId(const QString &id);
    // True exactly for the seven selectable ids ("basic" and the atmospheres are not).
    static bool isLightweight(const QString &id);

    static constexpr int kSelectableCount = 7;
};
