#pragma once
// The background carousel's settings: the summary row of the custom-look tab,
// the settings dialog it opens (a working copy stored on OK, seven writes with
// the switch last) and the theme-scope picker inside it.
#include "settings/background_carousel.h"
#include "settings/theme_assets.h"
#include "skin/skin_widgets.h"

#include <QFuture>
#include <QWidget>
#include <functional>
#include <optional>
#include <set>

class AppSegmentedControl;
class QComboBox;
class QLabel;
class QPushButton;
class ThemedSwitch;

// The row: icon tile, "Carousel settings", the stored state and a chevron.
class CarouselSettingsEntry : public SkinTapTarget {
    Q_OBJECT
public:
    explicit CarouselSettingsEntry(std::function<void()> onTap, QWidget *parent = nullptr);
    // "Not on", "Theme carousel" or "My images" by the stored values.
    static QString _summary();
    QString summaryText() const;
    QSize sizeHint() const override { return {300, 62}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// What the scope picker hands back.
struct _ThemeScopeSelection {
    ThemeCarouselScope scope = ThemeCarouselScope::currentCategory;
    std::set<ThemeCategory> categories;
};

class CarouselSettingsWidget : public QWidget {
    Q_OBJECT
public:
    // The working copy.
    bool enabled = false;
    BackgroundCarouselMode mode = BackgroundCarouselMode::theme;
    ThemeCategory category = ThemeCategory::scenery;
    ThemeCarouselScope scope = ThemeCarouselScope::currentCategory;
    std::set<ThemeCategory> categories;
    int freqIndex = 4;
    BackgroundCarouselOrder order = BackgroundCarouselOrder::random;

    CarouselSettingsWidget(std::optional<int> themeIndex, std::optional<BackgroundCarouselMode> suggestedMode,
                           QWidget *parent = nullptr);

    void _setMode(BackgroundCarouselMode mode);
    void _setEnabled(bool on);
    void applyScope(const _ThemeScopeSelection &selection);
    // Stores the seven values in order, each awaited, the switch last.
    QFuture<void> persist();
    QString _scopeLabel() const;
    static QString _themeCategoryLabel(ThemeCategory category);
    // Usable custom pictures, and whether the picture carousel has enough.
    static bool enoughPictures();

    AppSegmentedControl *modeControl() const { return m_mode; }
    ThemedSwitch *enabledSwitch() const { return m_switch; }
    QWidget *scopeRow() const { return m_scopeRow; }
    QPushButton *scopeBox() const { return m_scopeBox; }
    QComboBox *freqBox() const { return m_freq; }
    QComboBox *orderBox() const { return m_order; }

private:
    void refresh();
    void needsPicturesTip();
    void _chooseThemeScope();

    AppSegmentedControl *m_mode = nullptr;
    QLabel *m_rule = nullptr;
    ThemedSwitch *m_switch = nullptr;
    QWidget *m_scopeRow = nullptr;
    QPushButton *m_scopeBox = nullptr;
    QComboBox *m_freq = nullptr;
    QComboBox *m_order = nullptr;
};

// Opens the carousel dialog over context; completes once it has closed.
QFuture<void> showCarouselSettings(QWidget *context, std::optional<int> themeIndex = std::nullopt,
                                   std::optional<BackgroundCarouselMode> suggestedMode = std::nullopt);

// One category of the scope picker: label, theme count, chosen or not.
class _ThemeCategoryOption : public SkinTapTarget {
    Q_OBJECT
public:
    _ThemeCategoryOption(const QString &label, int count, bool selected, std::function<void()> onTap,
                         QWidget *parent = nullptr);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    int count() const { return m_count; }
    QSize sizeHint() const override { return {180, 46}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    int m_count;
    bool m_selected;
};

// The picker's content.
class _ThemeScopePicker : public QWidget {
    Q_OBJECT
public:
    _ThemeScopePicker(ThemeCategory category, const std::set<ThemeCategory> &categories, ThemeCarouselScope scope,
                      std::function<void(const _ThemeScopeSelection &)> onConfirm, QWidget *parent = nullptr);
    ThemeCarouselScope scope() const { return m_scope; }
    const std::set<ThemeCategory> &categories() const { return m_categories; }
    void _setScope(ThemeCarouselScope scope);
    void _toggleCategory(ThemeCategory category);
    QList<QWidget *> scopeTiles() const { return m_tiles; }
    QList<_ThemeCategoryOption *> options() const { return m_options; }
    QWidget *categoryCard() const { return m_categoryCard; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    void refresh();
    ThemeCarouselScope m_scope;
    std::set<ThemeCategory> m_categories;
    QList<QWidget *> m_tiles;
    QList<_ThemeCategoryOption *> m_options;
    QWidget *m_categoryCard = nullptr;
    QPushButton *m_confirm = nullptr;
};

// Opens the scope picker; done gets the selection, or none when it was
// closed without confirming.
void _showThemeScopePicker(QWidget *context, ThemeCategory category, const std::set<ThemeCategory> &categories,
                           ThemeCarouselScope scope, std::function<void(std::optional<_ThemeScopeSelection>)> done);
