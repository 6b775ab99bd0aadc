#pragma once
// The working copy of the moment edit page and its rules, without widgets:
// what the page opens with, what choosing a template, a video or a bottom
// message mode does to the other fields, what Save builds, and the small
// sums the page's sections lay themselves out by. The page
// (countdown_moment_edit_page.h) draws these fields and forwards its controls
// here; nothing is stored before Save.
//
// Time: `_selectedDateTime` is local wall time in microseconds. The picker
// reports whole seconds; a page that was never moved keeps what it opened
// with. Save keeps the stored time of an edited moment unless the picker was
// moved or "Repeat yearly" switched: a one-off moment older than the
// picker's range would be pulled into it by an unrelated edit. A yearly day
// is kept as chosen (_yearlyPick), so 29 February is not turned into 1 March
// by the year it is shown in.
#include "moment/countdown_moment.h"
#include "moment/moment_template_catalog.h"

#include <QString>
#include <optional>
#include <variant>

class S;

class _CountdownMomentEditPageState {
public:
    static constexpr qint64 kLargestVideoBytes = 524'288'000;  // 500 MiB, accepted
    static constexpr int kSloganMaxLength = 48;
    static constexpr int kTemplateTileWidth = 112;
    static constexpr int kTemplateTileStride = 122;  // tile and gap
    static constexpr qint64 kDayMicros = 86'400'000'000;

    // moment: the one to edit, or none to create one. nowMicros: the page's now.
    _CountdownMomentEditPageState(std::optional<CountdownMoment> moment, std::optional<QString> initialTemplateId,
                                  const S &texts, qint64 nowMicros);

    const std::optional<CountdownMoment> moment;
    const std::optional<QString> initialTemplateId;

    QString _title;   // the title field's text
    QString _slogan;  // the custom bottom message's text
    bool _isRecurring = false;
    qint64 _selectedDateTime = 0;
    QString _videoPath = CountdownMoment::kDefaultVideoPath;
    QString _templateId = CountdownMoment::kVideoTemplateId;
    MomentSloganMode _sloganMode = MomentSloganMode::global;
    bool _titleFromTemplate = false;
    bool _initialTemplateApplied = false;
    double _clockOpacity = 0.55;
    bool _showClock = true;
    bool _showDate = true;
    double _videoVolume = 1.0;
    int _loopCount = 1;
    int _effectDurationSeconds = 15;
    bool _keepBimSound = false;
    // The picker was moved or "Repeat yearly" switched since the page opened.
    bool _timeTouched = false;
    // The yearly day as chosen: 29 February stays itself here, while
    // _selectedDateTime (a time of its own year) cannot hold it in a common year.
    std::optional<CountdownRecurrence> _yearlyPick;

    // Derived flags.
    bool _isLockedBuiltInMoment() const;
    bool _usesGeneratedEffect() const;
    bool _usesDefaultNewYearVideo() const;
    bool _isSelectableTemplate() const { return MomentTemplateCatalog::isLightweight(_templateId); }
    bool _showsClearSelection() const;
    bool _customVideoSelected() const;
    bool _sloganTileEnabled(MomentSloganMode mode) const;
    // A tap on the preview card (and its chip) chooses a video.
    bool _previewPicksVideo() const;
    // The title field takes the focus when the page opens.
    bool _titleTakesFocus() const;

    // The template chosen in advance, applied once; true when it selected one
    // (the page then brings its tile into view).
    bool _applyInitialTemplate();
    void _applyTemplate(const MomentTemplateDefinition &def);
    void _clearTemplateSelection();
    // A video file became the moment's video.
    void _useVideo(const QString &path);
    void _setSloganMode(MomentSloganMode mode);  // ignored for a disabled tile
    void _setSlogan(const QString &text);        // cut at kSloganMaxLength
    void _setTitleTyped(const QString &text);
    void _setRecurring(bool on);
    void _setPickedDateTime(qint64 micros);
    void _setLoopCount(double value);
    void _setEffectDuration(double value);

    // The moment that Save stores (the video path already prepared), or the
    // message that refuses it.
    struct Refusal {
        QString message;
    };
    std::variant<CountdownMoment, Refusal> _buildMomentToSave(const QString &preparedVideoPath, qint64 nowMicros,
                                                              const QString &newId) const;
    // The check before anything is built: none when Save may go on.
    std::optional<QString> _saveRefusal() const;
    // Whether Save needs the video path prepared (a video moment, not locked).
    bool _needsVideoPath() const { return !_isLockedBuiltInMoment() && !_usesGeneratedEffect(); }

    // The moment the preview card shows.
    CountdownMoment _previewMoment(qint64 nowMicros) const;

    // The picker: its pattern and range.
    QString _pickerPattern() const { return _isRecurring ? QStringLiteral("MMMdHHmmss") : QStringLiteral("yMMMdHHmmss"); }
    static qint64 _pickerMinimum(qint64 nowMicros) { return nowMicros - 365 * kDayMicros; }
    // What the picker starts at. Yearly, its day rows are those of a leap
    // year (the year is not shown), so that 29 February can be chosen; the
    // recurrence rule decides when it fires in a common year.
    qint64 _pickerInitial(qint64 nowMicros) const;
    // The yearly day and time the page holds.
    CountdownRecurrence _recurrence() const;
    static qint64 _pickerMaximum();  // 1 January 2100, 00:00 local

    // Value texts of the sliders.
    static QString percentText(double value);  // 0.55 -> "55%"
    QString effectDurationText() const;
    QString loopCountText() const;

    // The preview's hint: none for a generated effect.
    std::optional<QString> _previewHint() const;
    static QString _fileNameForHint(const QString &path);

    static std::optional<QString> _resolveBuiltInTitleKey(const QString &id);
    // Where the template strip scrolls to bring template index i (0..6) into the middle.
    static int _templateScrollTarget(int index, int viewportWidth, int maxOffset);

    // A chosen video file: none when it is accepted, else the message.
    static std::optional<QString> _checkPickedVideo(const QString &path, const S &texts);

private:
    const S &m_texts;
};
