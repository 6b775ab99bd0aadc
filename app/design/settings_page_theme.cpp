#include "design/settings_page_theme.h"

#include "design/settings_style.h"

#include <QColor>
#include <QWidget>

QString cssColor(quint32 argb)
{
    const QColor c = QColor::fromRgba(argb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

SettingsPageTheme buildSettingsPageTheme(const QString &fontFamily)
{
    SettingsPageTheme theme;
    theme.fontFamily = fontFamily;
    return theme;
}

std::optional<quint32> SettingsPageTheme::checkboxFill(bool enabled, bool selected)
{
    if (!enabled)
        return outline;
    if (selected)
        return accent;
    return std::nullopt;
}

quint32 SettingsPageTheme::switchThumb(bool selected) { return selected ? 0xFFFFFFFF : 0xFFF8FAFC; }

quint32 SettingsPageTheme::switchTrack(bool enabled, bool selected)
{
    if (!enabled)
        return 0xFFE4E8EF;
    if (selected)
        return accent;
    return 0xFFCDD5DF;
}

quint32 SettingsPageTheme::radioFill(bool enabled, bool selected)
{
    if (!enabled)
        return 0xFFE4E8EF;
    if (selected)
        return accent;
    return 0xFF667085;
}

QFont SettingsPageTheme::font(int pixelSize, int weight) const
{
    QFont f;
    if (!fontFamily.isEmpty())
        f.setFamilies({fontFamily});
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QPalette SettingsPageTheme::palette() const
{
    QPalette p;
    const QColor text = QColor::fromRgba(listTitle);
    p.setColor(QPalette::Window, QColor::fromRgba(scaffold));
    p.setColor(QPalette::Base, QColor::fromRgba(surface));
    p.setColor(QPalette::AlternateBase, QColor::fromRgba(inputFill));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, QColor::fromRgba(outlinedForeground));
    p.setColor(QPalette::Button, QColor::fromRgba(surface));
    p.setColor(QPalette::Highlight, QColor::fromRgba(accent));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor::fromRgba(accent));
    p.setColor(QPalette::PlaceholderText, QColor::fromRgba(hint));
    p.setColor(QPalette::Mid, QColor::fromRgba(outline));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor::fromRgba(hint));
    return p;
}

QString SettingsPageTheme::styleSheet() const
{
    const QString family = fontFamily.isEmpty() ? QString() : QStringLiteral("font-family: \"%1\";").arg(fontFamily);
    QString s;
    s += QStringLiteral("QWidget#settingsRoot, QWidget[role=\"scaffold\"] { background: %1; }\n").arg(cssColor(scaffold));
    // Buttons: raised (the default), filled, outlined, text.
    s += QStringLiteral(
             "QPushButton { background: %1; color: white; border: none; border-radius: %2px; min-width: %3px;"
             " min-height: %4px; padding: 0 16px; font-weight: 600; %5 }\n"
             "QPushButton:disabled { background: %6; color: %7; }\n"
             "QPushButton[role=\"filled\"] { font-weight: normal; }\n"
             "QPushButton[role=\"outlined\"] { background: transparent; color: %8; border: 1px solid %9; }\n"
             "QPushButton[role=\"text\"] { background: transparent; color: %1; padding: 10px 16px;"
             " font-weight: normal; }\n"
             "QPushButton[role=\"outlined\"]:hover, QPushButton[role=\"text\"]:hover { background: %10; }\n")
             .arg(cssColor(accent))
             .arg(buttonRadius)
             .arg(buttonMinWidth)
             .arg(buttonMinHeight - 0)
             .arg(family)
             .arg(cssColor(outline), cssColor(hint), cssColor(outlinedForeground), cssColor(outline),
                  cssColor(sliderOverlay));
    // Input fields.
    s += QStringLiteral(
             "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: %1;"
             " border: 1px solid %2; border-radius: 10px; padding: 13px; color: %3; font-size: 14px; %4 }\n"
             "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,"
             " QComboBox:focus { border: 2px solid %5; padding: 12px; }\n"
             "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled,"
             " QDoubleSpinBox:disabled, QComboBox:disabled { border: 1px solid %6; }\n")
             .arg(cssColor(inputFill), cssColor(outline), cssColor(listTitle), family, cssColor(accent),
                  cssColor(inputDisabledBorder));
    // Surfaces.
    s += QStringLiteral(
             "QFrame[role=\"card\"] { background: %1; border: 1px solid %2; border-radius: %3px; }\n"
             "QFrame[role=\"divider\"] { background: %4; border: none; min-height: 1px; max-height: 1px; }\n"
             "QFrame[role=\"appBar\"] { background: %5; border: none; border-bottom: 1px solid %6; }\n"
             "QLabel[role=\"appBarTitle\"] { color: %7; font-size: 18px; font-weight: 600; %8 }\n"
             "QFrame[role=\"dialog\"] { background: %5; border-radius: %9px; }\n"
             "QFrame[role=\"bottomSheet\"] { background: white; border-top-left-radius: %10px;"
             " border-top-right-radius: %10px; }\n")
             .arg(cssColor(card), cssColor(cardBorder))
             .arg(cardRadius)
             .arg(cssColor(divider), cssColor(scaffold), cssColor(appBarBorder), cssColor(appBarForeground), family)
             .arg(dialogRadius)
             .arg(bottomSheetRadius);
    // List rows.
    s += QStringLiteral(
             "QWidget[role=\"listRow\"] { padding: 4px 16px; min-height: 48px; }\n"
             "QLabel[role=\"listTitle\"] { color: %1; font-size: 14px; }\n"
             "QLabel[role=\"listSubtitle\"] { color: %2; font-size: 12px; }\n"
             "QLabel[role=\"listIcon\"] { color: %3; }\n")
             .arg(cssColor(listTitle), cssColor(listSubtitle), cssColor(listIcon));
    return s;
}

void SettingsPageTheme::applyTo(QWidget *root) const
{
    if (!root)
        return;
    root->setPalette(palette());
    root->setFont(font());
    SettingsStyle::install();
    root->setStyleSheet(styleSheet());
}
