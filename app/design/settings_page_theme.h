#pragma once
#include <QFont>
#include <QPalette>
#include <QString>
#include <QtGlobal>
#include <optional>

class QWidget;

// The one light look of the settings window, its pages and dialogs. Colours
// are ARGB. Widgets take it through applyTo (palette, font, style sheet and
// the SettingsStyle that paints check boxes, radio buttons and sliders);
// switches are ThemedSwitch. Widgets pick a variant with the dynamic property
// "role": buttons "outlined", "text", "filled"; frames "card", "divider",
// "appBar", "dialog", "bottomSheet"; labels "appBarTitle", "listTitle",
// "listSubtitle"; "listRow" for a list row.
struct SettingsPageTheme {
    QString fontFamily;

    static constexpr quint32 accent = 0xFF2374D9;
    static constexpr quint32 surface = 0xFFFFFFFF;
    static constexpr quint32 outline = 0xFFD7DFEA;
    static constexpr quint32 scaffold = 0xFFF5F7FA;
    static constexpr quint32 card = 0xFFFFFFFF;
    static constexpr quint32 cardBorder = 0x99D7DFEA;
    static constexpr double cardBorderWidth = 0.8;
    static constexpr int cardRadius = 12;
    static constexpr quint32 divider = 0x99D7DFEA;
    static constexpr quint32 appBarForeground = 0xDD000000;
    static constexpr quint32 appBarBorder = 0x12718096;
    static constexpr quint32 outlinedForeground = 0xFF344054;
    static constexpr int buttonRadius = 10;
    static constexpr int buttonMinWidth = 48;
    static constexpr int buttonMinHeight = 44;
    static constexpr quint32 inputFill = 0xFFF0F3F8;
    static constexpr quint32 hint = 0xFF667085;
    static constexpr quint32 inputDisabledBorder = 0xFFE4E8EF;
    static constexpr quint32 listIcon = 0xFF667085;
    static constexpr quint32 listTitle = 0xFF202B3C;
    static constexpr quint32 listSubtitle = 0xFF667085;
    static constexpr int sliderTrackHeight = 4;
    static constexpr quint32 sliderInactive = 0xFFDCE6F4;
    static constexpr int sliderThumbRadius = 9;
    static constexpr quint32 sliderOverlay = 0x1F2374D9;
    static constexpr int checkboxRadius = 4;
    static constexpr int dialogRadius = 12;
    static constexpr int dialogElevation = 18;
    static constexpr int bottomSheetRadius = 20;

    // State colours; the disabled state is looked at before the selected one.
    // The check box has no own colour when neither (the toolkit's default).
    static std::optional<quint32> checkboxFill(bool enabled, bool selected);
    static quint32 switchThumb(bool selected);
    static quint32 switchTrack(bool enabled, bool selected);
    static quint32 radioFill(bool enabled, bool selected);

    QFont font(int pixelSize = 14, int weight = QFont::Normal) const;
    QPalette palette() const;
    QString styleSheet() const;
    // Palette, font, style sheet and the painting style for root and its children.
    void applyTo(QWidget *root) const;
};

SettingsPageTheme buildSettingsPageTheme(const QString &fontFamily = QString());

// "rgba(r, g, b, a)" for a style sheet.
QString cssColor(quint32 argb);
