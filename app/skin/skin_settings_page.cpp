#include "skin/skin_settings_page.h"

#include "design/app_segmented_control.h"
#include "design/desktop_dialog_frame.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "shell/app_services.h"
#include "settings/force_portrait_wrapper.h"
#include "settings/page_contents.h"
#include "skin/personalized_settings_widget.h"
#include "skin/skin_look.h"
#include "skin/theme_settings_widget.h"
#include "stat/stat_manager.h"
#include "utils/common_dialog.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

SkinSettingsPage::SkinSettingsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("skin-settings"));
    buildSettingsPageTheme().applyTo(this);
    AppServices::reportAction(QStringLiteral("showSkinSettings"));
    const S &s = S::current();

    auto *inner = new QWidget;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ForcePortraitWrapper(inner, std::nullopt, this));
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(inner);
    bar->setFixedHeight(48);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 12, 0);
    AppSegmentedControl::Options o;
    o.segments = {s.defaultTheme(), s.customTheme()};
    o.selected = m_tabSelected;
    o.role = AppSelectionRole::navigation;
    o.minSegmentWidth = 44;
    o.segmentPadding = 12 + 8;
    o.onPressed = [this](int i) { selectTab(i); };
    m_tabs = new AppSegmentedControl(o, bar);
    m_tabs->setObjectName(QStringLiteral("skin-tabs"));
    barLayout->addStretch(1);
    barLayout->addWidget(m_tabs);
    barLayout->addStretch(1);
    if (StatManager::usesDialogLayout()) {
        auto *close = new DesktopDialogCloseButton([this] { closeCommonDialog(this, QVariant()); }, true, bar);
        close->setObjectName(QStringLiteral("skin-close"));
        barLayout->addWidget(close);
    }
    layout->addWidget(bar);

    m_stack = new QStackedWidget(inner);
    m_stack->setAutoFillBackground(true);
    QPalette pal = m_stack->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0xFFF5F7FA));
    m_stack->setPalette(pal);
    m_themes = new ThemeSettingsWidget(m_stack);
    m_custom = new PersonalizedSettingsWidget(m_stack);
    m_stack->addWidget(m_themes);
    m_stack->addWidget(m_custom);
    layout->addWidget(m_stack, 1);
}

void SkinSettingsPage::selectTab(int index)
{
    m_tabIndex = index;
    const std::optional<ThemeItem> &picked = m_themes->pickedTheme();
    CustomLookValues look = m_custom->values();
    if (SkinLook::carryOver(picked ? &*picked : nullptr, look))
        m_custom->setValues(look, true);
    else
        m_custom->setValues(look, false);
    updateTabIndex();
}

void SkinSettingsPage::updateTabIndex()
{
    for (int i = 0; i < m_tabSelected.size(); ++i)
        m_tabSelected[i] = i == m_tabIndex;
    m_tabs->setSelected(m_tabSelected);
    m_stack->setCurrentWidget(m_tabIndex != 0 ? static_cast<QWidget *>(m_custom) : m_themes);
    if (m_tabIndex != 0)
        m_custom->shown();
}

SkinSaveModel SkinSettingsPage::saveModel() const
{
    SkinSaveModel model;
    model.tabIndex = m_tabIndex;
    model.themes.activated = m_themes->pickedTheme();
    model.themes.themeIndex = m_themes->themeIndex();
    model.themes.themeChanged = m_themes->themeChanged();
    model.custom = m_custom->values();
    return model;
}

void SkinSettingsPage::install(PageContents &c)
{
    c.skinSettings = [] { return new SkinSettingsPage; };
    c.skinSaveModel = [](QWidget *content) -> std::optional<SkinSaveModel> {
        if (auto *page = qobject_cast<SkinSettingsPage *>(content))
            return page->saveModel();
        return std::nullopt;
    };
}
