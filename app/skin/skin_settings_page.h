#pragma once
// The skin dialog's content: a tab bar over the themes tab and the custom-look
// tab. Everything stays in memory until the dialog's Save reads the page
// (saveModel) and stores it.
#include "settings/skin_save_model.h"

#include <QWidget>
#include <optional>

class AppSegmentedControl;
struct PageContents;
class PersonalizedSettingsWidget;
class QStackedWidget;
class ThemeSettingsWidget;

class SkinSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SkinSettingsPage(QWidget *parent = nullptr);

    int tabIndex() const { return m_tabIndex; }
    ThemeSettingsWidget *themeSettings() const { return m_themes; }
    PersonalizedSettingsWidget *personalizedSettings() const { return m_custom; }
    AppSegmentedControl *tabBar() const { return m_tabs; }
    const QList<bool> &tabSelected() const { return m_tabSelected; }

    // A press on the tab bar's segment i: carries a picked theme over into the
    // custom tab's values, then shows tab i.
    void selectTab(int index);

    // What Save stores.
    SkinSaveModel saveModel() const;

    // The page's entry in PageContents.
    static void install(PageContents &contents);

private:
    void updateTabIndex();

    int m_tabIndex = 0;
    QList<bool> m_tabSelected{true, false};
    AppSegmentedControl *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    ThemeSettingsWidget *m_themes = nullptr;
    PersonalizedSettingsWidget *m_custom = nullptr;
};
