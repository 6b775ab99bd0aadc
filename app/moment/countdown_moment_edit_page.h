#pragma once
// The page that creates a moment or edits one, shown by the moment list in a
// 460 × 590 common dialog without title or action rows. Its rules and working
// copy are _CountdownMomentEditPageState; this file lays the sections out,
// forwards the controls and updates the widgets in place after each change
// (the title and bottom-message fields keep their focus and cursor). The
// dialog closes with the saved moment as a QVariant<CountdownMoment>, or with
// nothing (close button, Cancel).
//
// Sections, top to bottom: the built-in moment's notice, the template strip,
// the title, the bottom message, the time, the preview card, the play-effect
// switches and the sliders; Cancel and Save stay at the bottom.
#include "moment/countdown_moment_card.h"
#include "moment/countdown_moment_edit_state.h"
#include "utils/date_time_picker.h"

#include <QFuture>
#include <QMetaType>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

class ElidedLabel;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVariantAnimation;
class SettingSlider;
class TvSlider;

Q_DECLARE_METATYPE(CountdownMoment)

class CountdownMomentEditPage : public QWidget {
    Q_OBJECT
public:
    CountdownMomentEditPage(std::optional<CountdownMoment> moment, std::optional<QString> initialTemplateId,
                            QWidget *parent = nullptr);
    ~CountdownMomentEditPage() override;

    _CountdownMomentEditPageState &state() { return *m_state; }
    const _CountdownMomentEditPageState &state() const { return *m_state; }

    // The steps, open for tests.
    void _save();
    void _pickVideo();
    static QFuture<QString> _prepareDesktopVideoPath(const QString &path);
    void _applyTemplate(const MomentTemplateDefinition &def);
    void _clearTemplateSelection();
    void _scrollToInitialTemplate(const QString &templateId);

    // Parts, found by tests.
    QScrollArea *templateList() const { return m_templateList; }
    AdaptiveScrollDateTimePicker *picker() const { return m_picker; }
    CountdownMomentCard *previewCard() const { return m_previewCard; }
    QString previewHintText() const;
    QVariantAnimation *templateScroll() const { return m_templateScroll; }
    // The preview card's width as asked for (before the section narrows it).
    static double requestedPreviewWidth(double windowWidth);

    QSize sizeHint() const override { return {460, 590}; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildTopBar();
    QWidget *_buildLockedNotice();
    QWidget *_buildTemplatePicker();
    QWidget *_buildCustomVideoTemplateItem();
    QWidget *_buildLightTemplateItem(const MomentTemplateDefinition &def);
    QWidget *_buildTitleCard();
    QWidget *_buildSloganSettings();
    QWidget *_buildSloganModeTile(MomentSloganMode mode);
    QString _sloganModeLabel(MomentSloganMode mode) const;
    QWidget *_buildSloganModeContent(const QString &quote);
    QWidget *_buildTimeHeader();
    QWidget *_buildTimeCard();
    QWidget *_buildInteractivePreviewCard();
    QWidget *_buildSwitchCard();
    QWidget *_buildSliderCard();
    QWidget *_buildBottomBar();

    // Brings every widget in line with the state.
    void refresh();
    void refreshPreview();
    void refreshSloganContent();
    void rebuildPicker();
    void showMessage(const QString &text);
    void finishSave(const CountdownMoment &saved);

    std::unique_ptr<_CountdownMomentEditPageState> m_state;
    const S &m_texts;
    bool m_saving = false;
    bool m_firstShow = true;
    int m_pickGeneration = 0;

    QWidget *m_column = nullptr;
    QScrollArea *m_scroll = nullptr;
    QScrollArea *m_templateList = nullptr;
    QVariantAnimation *m_templateScroll = nullptr;
    QAbstractButton *m_clearButton = nullptr;
    std::vector<QWidget *> m_templateTiles;
    QLineEdit *m_titleField = nullptr;
    std::map<MomentSloganMode, QAbstractButton *> m_sloganTiles;
    QWidget *m_sloganContentHost = nullptr;
    QPointer<QWidget> m_sloganContent;
    MomentSloganMode m_shownSloganMode = MomentSloganMode::global;
    QString m_shownQuote;
    QLineEdit *m_sloganField = nullptr;
    QAbstractButton *m_recurringSwitch = nullptr;
    QWidget *m_timeCard = nullptr;
    QPointer<AdaptiveScrollDateTimePicker> m_picker;
    ElidedLabel *m_previewHint = nullptr;
    QWidget *m_previewHost = nullptr;
    QPointer<CountdownMomentCard> m_previewCard;
    QWidget *m_chooseVideoChip = nullptr;
    std::map<QString, QAbstractButton *> m_switches;
    SettingSlider *m_opacityRow = nullptr;
    SettingSlider *m_volumeRow = nullptr;
    SettingSlider *m_durationRow = nullptr;
    SettingSlider *m_loopRow = nullptr;
};
