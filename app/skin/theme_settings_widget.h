#pragma once
// The skin dialog's themes tab: a category bar over a wrap of theme cards;
// the card activated last is the tab's choice.
#include "settings/theme_assets.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class AppSegmentedControl;
class QScrollArea;
class ThemePreviewWidget;

// One theme card: the theme's look with a sample clock; marked when its
// index is the tab's choice.
class ThemePreviewWidget : public QWidget {
    Q_OBJECT
public:
    ThemePreviewWidget(const ThemeItem &theme, int selectedIndex, double cardWidth,
                       std::function<void(int, ThemePreviewWidget *)> onSelect, QWidget *parent = nullptr);

    int index() const { return m_theme.index; }
    const ThemeItem &theme() const { return m_theme; }
    bool isMarked() const { return m_selectedIndex == m_theme.index; }
    bool isFocusedCard() const { return m_focused; }
    void setSelectedIndex(int selectedIndex);
    void setCardWidth(double width);
    QSize sizeHint() const override;

    // Draws one digit card of the sample clock.
    void buildDigitalWidget(QPainter &p, const QPointF &topLeft, const QString &text) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void _activateTheme();
    void paintCard(QPainter &p);

    ThemeItem m_theme;
    int m_selectedIndex;
    double m_cardWidth;
    bool m_focused = false;
    std::function<void(int, ThemePreviewWidget *)> m_onSelect;
    QImage m_cache;
};

class ThemeSettingsWidget : public QWidget {
    Q_OBJECT
public:
    explicit ThemeSettingsWidget(QWidget *parent = nullptr);

    int themeIndex() const { return m_themeIndex; }
    bool themeChanged() const { return m_themeChanged; }
    // The theme of the card activated last, if any.
    const std::optional<ThemeItem> &pickedTheme() const { return m_picked; }
    // The picked card's theme, else the built-in theme at themeIndex.
    std::optional<ThemeItem> selectedThemeItem() const;
    std::optional<ThemeCategory> category() const { return m_category; }

    static QString _categoryLabel(std::optional<ThemeCategory> category);
    QList<ThemeItem> _visibleThemes() const;
    void onSelectTheme(int index, ThemePreviewWidget *card);
    void setCategory(std::optional<ThemeCategory> category);

    AppSegmentedControl *categoryBar() const { return m_bar; }
    QList<ThemePreviewWidget *> cards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildCards();
    void layoutCards();

    int m_themeIndex;
    bool m_themeChanged = false;
    std::optional<ThemeItem> m_picked;
    std::optional<ThemeCategory> m_category;
    AppSegmentedControl *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_wrap = nullptr;
    QList<ThemePreviewWidget *> m_cards;
};
