// The template catalogue: lookups and their fallback, the selectable set,
// names and quotes, the icons' glyphs in the bundled font, and the colours
// the atmosphere themes share with their templates.
#include "common/test_support.h"
#include "design/app_icons.h"
#include "generated/intl/s.h"
#include "settings/language_texts.h"
#include "moment/moment_template_catalog.h"
#include "platform/assets.h"
#include "settings/theme_assets.h"

#include <QRawFont>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class MomentTemplateTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        intl::loadTextsForLocaleName(QStringLiteral("en_US"));
    }
};

TEST_F(MomentTemplateTest, ByIdFindsExactIdsAndFallsBackToBirthday)
{
    const struct {
        const char *id;
        const char *expected;
    } cases[] = {{"basic", "basic"},
                 {"atmosphere_sage", "atmosphere_sage"},
                 {"launch", "launch"},
                 {"new_year", "birthday"},
                 {"video", "birthday"},
                 {"", "birthday"},
                 {"Birthday", "birthday"}};
    for (const auto &c : cases)
        EXPECT_EQ(MomentTemplateCatalog::byId(c.id).id, c.expected) << c.id;
    EXPECT_EQ(&MomentTemplateCatalog::byId("Birthday"), &MomentTemplateCatalog::templates().front());
    EXPECT_EQ(&MomentTemplateCatalog::byId("basic"), &MomentTemplateCatalog::basicTemplate());
}

TEST_F(MomentTemplateTest, TheSevenSelectableTemplatesLeadTheTableAndAloneAreLightweight)
{
    const auto &all = MomentTemplateCatalog::templates();
    const auto selectable = MomentTemplateCatalog::selectableTemplates();
    const QStringList expected{"birthday", "anniversary", "exam", "wedding", "travel", "concert", "launch"};
    ASSERT_EQ(int(selectable.size()), expected.size());
    QSet<QString> ids;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const QString &id = all[i].id;
        EXPECT_FALSE(ids.contains(id)) << "ids are unique";
        ids.insert(id);
        const bool isSelectable = i < selectable.size();
        EXPECT_EQ(MomentTemplateCatalog::isLightweight(id), isSelectable) << id.toStdString();
        if (isSelectable) {
            EXPECT_EQ(&selectable[i], &all[i]) << "the same records";
            EXPECT_EQ(id, expected[int(i)]);
        } else {
            EXPECT_TRUE(id.startsWith("atmosphere_")) << id.toStdString();
        }
    }
    EXPECT_FALSE(ids.contains("basic")) << "the basic template is kept apart";
    EXPECT_FALSE(MomentTemplateCatalog::isLightweight("basic"));
    EXPECT_FALSE(MomentTemplateCatalog::isLightweight("Birthday"));
}

TEST_F(MomentTemplateTest, OnlySelectableTemplatesHaveTheirOwnNameAndQuote)
{
    const S texts = S::current();
    const auto &launch = MomentTemplateCatalog::byId("launch");
    EXPECT_EQ(launch.label(texts), "Project launch");
    EXPECT_EQ(launch.quote(texts), "Make the idea real and let a new story begin");
    for (const MomentTemplateDefinition *d :
         {&MomentTemplateCatalog::basicTemplate(), &MomentTemplateCatalog::byId("atmosphere_amber")}) {
        EXPECT_EQ(d->label(texts), "Custom video") << d->id.toStdString();
        EXPECT_EQ(d->quote(texts), "") << d->id.toStdString();
    }
    // Every selectable template has a name and a quote of its own.
    QSet<QString> names, quotes;
    for (const auto &d : MomentTemplateCatalog::selectableTemplates()) {
        names.insert(d.label(texts));
        quotes.insert(d.quote(texts));
    }
    EXPECT_EQ(names.size(), MomentTemplateCatalog::kSelectableCount);
    EXPECT_EQ(quotes.size(), MomentTemplateCatalog::kSelectableCount);
}

TEST_F(MomentTemplateTest, EveryIconIsAGlyphOfTheBundledFontAndOnlyTravelMirrors)
{
    const QRawFont font(Assets::path("assets/fonts/MaterialIcons-Regular.ttf"), 24);
    ASSERT_TRUE(font.isValid());
    std::vector<const MomentTemplateDefinition *> all{&MomentTemplateCatalog::basicTemplate()};
    for (const auto &d : MomentTemplateCatalog::templates())
        all.push_back(&d);
    for (const MomentTemplateDefinition *d : all) {
        EXPECT_TRUE(font.supportsCharacter(QChar(d->icon))) << d->id.toStdString();
        EXPECT_EQ(d->mirrorIconInRightToLeft, d->id == "travel") << d->id.toStdString();
    }
}

TEST_F(MomentTemplateTest, EachAtmosphereThemeStartsItsTemplatesGradientWithItsBackground)
{
    int named = 0;
    for (const ThemeItem &item : ThemeAssets::themeList()) {
        const ThemeItem *theme = &item;
        if (theme->atmosphereId.isEmpty())
            continue;
        ++named;
        const MomentTemplateDefinition &t = MomentTemplateCatalog::byId(theme->atmosphereId);
        EXPECT_EQ(t.id, theme->atmosphereId) << "a theme names a template of the catalogue";
        EXPECT_EQ(t.gradient[0], theme->backgroundColor) << theme->atmosphereId.toStdString();
    }
    EXPECT_GT(named, 0);
}

}  // namespace
