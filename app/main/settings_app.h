#pragma once
#include <QWidget>

class WindowDragArea;

// The root of the main window: the settings look, the locale and texts for
// the whole window, and the home page: the clock page inside a window-drag
// area, on a transparent background, or, on the touch layout and the TV
// platform while privacy consent is not current, the consent page. The clock page replaces its route with
// a new SettingsApp when its mode changes; rebuild() does what a build does.
class SettingsApp : public QWidget {
    Q_OBJECT
public:
    explicit SettingsApp(QWidget *parent = nullptr);

    // Recomputes the locale (a language change shows at the next rebuild) and
    // runs the builder step again.
    void rebuild();
    QWidget *home() const;
    // Whether the home page is the consent page (decided at construction).
    static bool showsConsentPage();
    WindowDragArea *dragArea() const { return m_dragArea; }
    QString title() const { return m_title; }

    static constexpr const char *kFontFamily = "微软雅黑";

protected:
    bool event(QEvent *event) override;

private:
    void applyLocale();
    void runBuilder();

    WindowDragArea *m_dragArea = nullptr;  // none on the consent page
    QWidget *m_home = nullptr;
    QWidget *m_root = nullptr;  // the child that fills the root
    QString m_title;
};
