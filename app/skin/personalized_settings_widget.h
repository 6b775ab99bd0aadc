#pragma once
// The skin dialog's custom-look tab: colours, digit card settings, the
// picture strip and a preview of the clock. It edits a working copy of the
// stored look; only picture removals are stored at once.
#include "settings/background_carousel.h"
#include "settings/image_skin_item.h"
#include "settings/skin_save_model.h"
#include "skin/skin_look.h"
#include "skin/skin_painting.h"
#include "skin/skin_widgets.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class AppSegmentedControl;
class QScrollArea;
class QVBoxLayout;
class ScaleSettingTile;
class SettingSlider;
class ThemedSwitch;
class TvSlider;
class ClockPreviewBox;
class CarouselSettingsEntry;

// One picture of the strip: 110 x 60, its kind badge, a remove button at the
// top left and, when chosen, a check at the bottom right.
class ImageSkinWidget : public QWidget {
    Q_OBJECT
public:
    ImageSkinWidget(const QImage &thumbnail, const ImageSkinItem &item, bool selected, int index,
                    std::function<void(int)> onSelect, std::function<void(int)> onRemove, QWidget *parent = nullptr);
    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    const ImageSkinItem &item() const { return m_item; }
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }
    // The tile replaces one of the same picture that was (not) chosen: its
    // look changes from that one's.
    void animateSelectionFrom(bool wasSelected) { m_fade.animateFrom(wasSelected); }
    const SelectionFade &selectionFade() const { return m_fade; }
    bool isLoading() const { return m_web.state() == SkinPainting::WebPictureSlot::State::loading; }
    static QRectF removeButtonRect() { return QRectF(4, 4, 22, 22); }
    QString removeTooltip() const;
    QSize sizeHint() const override { return {110, 60}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QImage m_thumbnail;
    SkinPainting::WebPictureSlot m_web;  // a web entry's thumbnail
    ImageSkinItem m_item;
    bool m_selected;
    SelectionFade m_fade;  // 160 ms
    int m_index;
    std::function<void(int)> m_onSelect;
    std::function<void(int)> m_onRemove;
};

class PersonalizedSettingsWidget : public QWidget {
    Q_OBJECT
public:
    explicit PersonalizedSettingsWidget(QWidget *parent = nullptr);

    const CustomLookValues &values() const { return m_values; }
    // Replaces the working copy (the tab switch); clearPreview drops the
    // preview picture so the preview shows the new choice.
    void setValues(const CustomLookValues &values, bool clearPreview);
    const QImage &previewImage() const { return m_previewImage; }
    const SkinPainting::WebPictureSlot &previewWeb() const { return m_previewWeb; }
    SkinLook::PreviewOrientation previewOrientation() const { return m_orientation; }
    void setPreviewOrientation(SkinLook::PreviewOrientation orientation);

    // The tab came on screen: the preview starts in landscape, the strip
    // scrolls to the chosen picture.
    void shown();

    void _onImageSkinSelect(int index);
    void _onImageSkinRemoved(int index);
    QString _previewAtmosphereId() const;
    QList<ImageSkinWidget *> tiles() const { return m_tiles; }
    QScrollArea *strip() const { return m_strip; }
    ClockPreviewBox *previewBox() const { return m_preview; }
    SettingSlider *opacityRow() const { return m_opacityRow; }
    TvSlider *opacitySlider() const { return m_opacity; }
    SettingSlider *spacingRow() const { return m_spacingRow; }
    TvSlider *spacingSlider() const { return m_spacing; }
    QList<QWidget *> colorRows() const { return m_colorRows; }
    CarouselSettingsEntry *carouselEntry() const { return m_carouselEntry; }
    // The carousel mode the carousel dialog preselects while it is off.
    BackgroundCarouselMode _suggestedCarouselMode() const;
    void _openCarouselSettings();
    // Opens the add-pictures flow; when it ends, the last picture added (if
    // any) becomes the choice.
    void _openAddImagePage();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void _initExampleSkinWidget();
    void clearPreviewImage();
    void _keepSelectedImageVisible();
    void scrollStripTo(double target);
    void refresh();
    void layoutColorRows();
    QWidget *colorRow(const QString &key, const QString &title, quint32 CustomLookValues::*field);
    QWidget *switchRow(const QString &key, const QString &title, bool CustomLookValues::*field);

    CustomLookValues m_values;
    QImage m_previewImage;
    SkinPainting::WebPictureSlot m_previewWeb;  // the chosen web picture at the preview's width
    SkinLook::PreviewOrientation m_orientation = SkinLook::PreviewOrientation::landscape;

    QWidget *m_colorBox = nullptr;
    QList<QWidget *> m_colorRows;
    int m_colorColumns = 0;
    SettingSlider *m_opacityRow = nullptr;
    TvSlider *m_opacity = nullptr;
    ScaleSettingTile *m_digitScale = nullptr;
    ScaleSettingTile *m_textScale = nullptr;
    SettingSlider *m_spacingRow = nullptr;
    TvSlider *m_spacing = nullptr;
    QList<ThemedSwitch *> m_switches;
    CarouselSettingsEntry *m_carouselEntry = nullptr;
    QScrollArea *m_strip = nullptr;
    QWidget *m_stripRow = nullptr;
    QList<ImageSkinWidget *> m_tiles;
    AppSegmentedControl *m_orientationControl = nullptr;
    ClockPreviewBox *m_preview = nullptr;
};

// The preview of the clock with the working values, in landscape or portrait.
class ClockPreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit ClockPreviewBox(const PersonalizedSettingsWidget *tab, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // The box inside the widget: full width x 160, or 180 x 390 centred.
    QRectF boxRect() const;
    // The slogan line as the clock shows it, placeholders counted.
    QString sloganText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _buildPreviewClock(QPainter &p, const QRectF &area) const;
    const PersonalizedSettingsWidget *m_tab;
};
