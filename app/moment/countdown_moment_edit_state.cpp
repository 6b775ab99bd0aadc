#include "moment/countdown_moment_edit_state.h"

#include "generated/intl/s.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kSecondMicros = 1'000'000;

QDateTime localAt(qint64 micros) { return QDateTime::fromMSecsSinceEpoch(micros / 1000 - (micros % 1000 < 0 ? 1 : 0)); }

qint64 wholeSeconds(qint64 micros)
{
    const qint64 rest = micros % kSecondMicros;
    return micros - (rest < 0 ? rest + kSecondMicros : rest);
}

}  // namespace

_CountdownMomentEditPageState::_CountdownMomentEditPageState(std::optional<CountdownMoment> editing,
                                                             std::optional<QString> initialTemplate,
                                                             const S &texts, qint64 nowMicros)
    : moment(std::move(editing)), initialTemplateId(std::move(initialTemplate)), m_texts(texts)
{
    _selectedDateTime = nowMicros + kDayMicros;
    if (!moment)
        return;
    const CountdownMoment &m = *moment;
    _title = m.resolveTitle(&texts);
    _isRecurring = !m.targetDateTime.has_value();
    _videoPath = m.videoPath;
    _templateId = m.templateId;
    _clockOpacity = std::clamp(m.clockOpacity, 0.0, 1.0);
    _showClock = m.showClock;
    _showDate = m.showDate;
    _videoVolume = std::clamp(m.videoVolume, 0.0, 1.0);
    _loopCount = int(std::clamp<qint64>(m.loopCount, 1, 10));
    _keepBimSound = m.keepBimSound;
    _slogan = m.slogan;
    _sloganMode = m.sloganMode;
    if (_sloganMode == MomentSloganMode::template_ && !_isSelectableTemplate())
        _sloganMode = MomentSloganMode::global;
    _effectDurationSeconds = int(std::clamp<qint64>(m.effectDurationSeconds, 15, 60));
    if (m.targetDateTime) {
        _selectedDateTime = wholeSeconds(*m.targetDateTime);
    } else if (m.recurrence) {
        _selectedDateTime = m.recurrence->instanceMicros(localAt(nowMicros).date().year());
        _yearlyPick = m.recurrence;
    } else {
        // Neither a target nor a recurrence: nothing to show, so a one-off a day ahead.
        _isRecurring = false;
    }
}

bool _CountdownMomentEditPageState::_isLockedBuiltInMoment() const
{
    return moment && moment->id == CountdownMoment::kBuiltInId;
}

bool _CountdownMomentEditPageState::_usesGeneratedEffect() const
{
    return _templateId == CountdownMoment::kBasicTemplateId || _isSelectableTemplate();
}

bool _CountdownMomentEditPageState::_usesDefaultNewYearVideo() const
{
    return _templateId == CountdownMoment::kVideoTemplateId && _videoPath == CountdownMoment::kDefaultVideoPath;
}

bool _CountdownMomentEditPageState::_showsClearSelection() const
{
    return !_usesDefaultNewYearVideo() && _templateId != CountdownMoment::kBasicTemplateId;
}

bool _CountdownMomentEditPageState::_customVideoSelected() const
{
    return _templateId == CountdownMoment::kVideoTemplateId && !_usesDefaultNewYearVideo();
}

bool _CountdownMomentEditPageState::_sloganTileEnabled(MomentSloganMode mode) const
{
    return mode != MomentSloganMode::template_ || _isSelectableTemplate();
}

bool _CountdownMomentEditPageState::_previewPicksVideo() const
{
    return !_isLockedBuiltInMoment() && _templateId == CountdownMoment::kVideoTemplateId;
}

bool _CountdownMomentEditPageState::_titleTakesFocus() const { return !moment && !initialTemplateId; }

bool _CountdownMomentEditPageState::_applyInitialTemplate()
{
    if (_initialTemplateApplied || moment)
        return false;
    _initialTemplateApplied = true;
    if (!initialTemplateId || !MomentTemplateCatalog::isLightweight(*initialTemplateId))
        return false;
    const MomentTemplateDefinition &def = MomentTemplateCatalog::byId(*initialTemplateId);
    _templateId = def.id;
    _videoPath.clear();
    _title = def.label(m_texts);
    _titleFromTemplate = true;
    _sloganMode = MomentSloganMode::template_;
    _isRecurring = def.yearlyByDefault;
    _clockOpacity = def.defaultClockOpacity;
    _showClock = _showDate = true;
    _loopCount = 1;
    _effectDurationSeconds = 15;
    return true;
}

void _CountdownMomentEditPageState::_applyTemplate(const MomentTemplateDefinition &def)
{
    _templateId = def.id;
    _videoPath.clear();
    if (_title.trimmed().isEmpty() || _titleFromTemplate) {
        _title = def.label(m_texts);
        _titleFromTemplate = true;
    }
    if (_isRecurring != def.yearlyByDefault)
        _timeTouched = true;
    _isRecurring = def.yearlyByDefault;
    _clockOpacity = def.defaultClockOpacity;
    _showClock = true;
    _showDate = true;
    _loopCount = 1;
    _effectDurationSeconds = 15;
    if (!moment)
        _sloganMode = MomentSloganMode::template_;
}

void _CountdownMomentEditPageState::_clearTemplateSelection()
{
    _templateId = CountdownMoment::kVideoTemplateId;
    _videoPath = CountdownMoment::kDefaultVideoPath;
    if (_titleFromTemplate) {
        _title.clear();
        _titleFromTemplate = false;
    }
    if (_sloganMode == MomentSloganMode::template_)
        _sloganMode = MomentSloganMode::global;
}

void _CountdownMomentEditPageState::_useVideo(const QString &path)
{
    _videoPath = path;
    _templateId = CountdownMoment::kVideoTemplateId;
    if (_sloganMode == MomentSloganMode::template_)
        _sloganMode = MomentSloganMode::global;
}

void _CountdownMomentEditPageState::_setSloganMode(MomentSloganMode mode)
{
    if (_sloganTileEnabled(mode))
        _sloganMode = mode;
}

void _CountdownMomentEditPageState::_setSlogan(const QString &text) { _slogan = text.left(kSloganMaxLength); }

void _CountdownMomentEditPageState::_setTitleTyped(const QString &text)
{
    _title = text;
    _titleFromTemplate = false;
}

void _CountdownMomentEditPageState::_setRecurring(bool on)
{
    if (on == _isRecurring)
        return;
    _isRecurring = on;
    _timeTouched = true;
}

void _CountdownMomentEditPageState::_setPickedDateTime(qint64 micros)
{
    _timeTouched = true;
    if (!_isRecurring) {
        _selectedDateTime = micros;
        _yearlyPick.reset();
        return;
    }
    // Yearly, the picker runs in a leap year; the time keeps its own year.
    const QDateTime at = localAt(micros);
    _yearlyPick = CountdownRecurrence{at.date().month(), at.date().day(), at.time().hour(), at.time().minute(),
                                      at.time().second()};
    _selectedDateTime = _yearlyPick->instanceMicros(localAt(_selectedDateTime).date().year());
}

CountdownRecurrence _CountdownMomentEditPageState::_recurrence() const
{
    if (_yearlyPick)
        return *_yearlyPick;
    const QDateTime at = localAt(_selectedDateTime);
    return CountdownRecurrence{at.date().month(), at.date().day(), at.time().hour(), at.time().minute(),
                               at.time().second()};
}

qint64 _CountdownMomentEditPageState::_pickerInitial(qint64 nowMicros) const
{
    if (!_isRecurring)
        return _selectedDateTime;
    // The first leap year after this one: inside the picker's range as a whole.
    int year = localAt(nowMicros).date().year() + 1;
    while (!QDate::isLeapYear(year))
        ++year;
    return _recurrence().instanceMicros(year);
}

void _CountdownMomentEditPageState::_setLoopCount(double value) { _loopCount = std::clamp(int(value), 1, 10); }

void _CountdownMomentEditPageState::_setEffectDuration(double value)
{
    _effectDurationSeconds = std::clamp(int(value), 15, 60);
}

std::optional<QString> _CountdownMomentEditPageState::_saveRefusal() const
{
    if (!_isLockedBuiltInMoment() && _title.trimmed().isEmpty())
        return m_texts.enterTitle();
    if (_needsVideoPath() && _videoPath.trimmed().isEmpty())
        return m_texts.chooseVideo();
    return std::nullopt;
}

std::variant<CountdownMoment, _CountdownMomentEditPageState::Refusal>
_CountdownMomentEditPageState::_buildMomentToSave(const QString &preparedVideoPath, qint64 nowMicros,
                                                  const QString &newId) const
{
    if (const std::optional<QString> refusal = _saveRefusal())
        return Refusal{*refusal};
    CountdownMoment out;
    if (_isLockedBuiltInMoment()) {
        out = *moment;
        if (!out.titleKey)
            out.titleKey = CountdownMoment::kHappyNewYearKey;
    } else {
        out.videoPath = _usesGeneratedEffect() ? QString() : preparedVideoPath;
        out.id = moment ? moment->id : newId;
        out.title = _title.trimmed();
        out.titleKey = _resolveBuiltInTitleKey(out.id);
        const bool keepStoredTime = moment && !_timeTouched && (moment->targetDateTime || moment->recurrence);
        if (keepStoredTime) {
            out.targetDateTime = moment->targetDateTime;
            out.recurrence = moment->targetDateTime ? std::nullopt : moment->recurrence;
        } else if (_isRecurring) {
            out.recurrence = _recurrence();
        } else {
            out.targetDateTime = _selectedDateTime;
        }
        out.templateId = _templateId;
        out.enabled = moment ? moment->enabled : true;
        out.createdAt = moment ? moment->createdAt : nowMicros;
        out.loopCount = _loopCount;
        out.effectDurationSeconds = _effectDurationSeconds;
    }
    out.clockOpacity = _clockOpacity;
    out.showClock = _showClock;
    out.showDate = _showDate;
    out.videoVolume = _videoVolume;
    out.keepBimSound = _keepBimSound;
    out.slogan = _slogan.trimmed();
    out.setSloganMode(_sloganMode);
    return out;
}

CountdownMoment _CountdownMomentEditPageState::_previewMoment(qint64 nowMicros) const
{
    CountdownMoment m;
    m.id = QStringLiteral("preview");
    m.title = _title;
    if (_isRecurring) {
        m.recurrence = _recurrence();
    } else {
        m.targetDateTime = _selectedDateTime;
    }
    m.videoPath = _videoPath;
    m.templateId = _templateId;
    m.enabled = true;
    m.createdAt = nowMicros;
    m.clockOpacity = _clockOpacity;
    m.showClock = _showClock;
    m.showDate = _showDate;
    m.videoVolume = _videoVolume;
    m.effectDurationSeconds = _effectDurationSeconds;
    m.loopCount = _loopCount;
    m.keepBimSound = _keepBimSound;
    m.slogan = _slogan.trimmed();
    m.setSloganMode(_sloganMode);
    return m;
}

qint64 _CountdownMomentEditPageState::_pickerMaximum()
{
    return CountdownRecurrence{1, 1, 0, 0, 0}.instanceMicros(2100);
}

QString _CountdownMomentEditPageState::percentText(double value)
{
    // Cut, with a nudge so that 0.55 × 100 = 55.000000000000007 and 0.29 × 100 = 28.999999999999996 read right.
    return QStringLiteral("%1%").arg(int(std::floor(value * 100 + 1e-9)));
}

QString _CountdownMomentEditPageState::effectDurationText() const
{
    return m_texts.focusDurationSeconds(_effectDurationSeconds);
}

QString _CountdownMomentEditPageState::loopCountText() const
{
    return QStringLiteral("%1 %2").arg(_loopCount).arg(m_texts.times());
}

std::optional<QString> _CountdownMomentEditPageState::_previewHint() const
{
    if (_usesGeneratedEffect())
        return std::nullopt;
    if (_videoPath == CountdownMoment::kDefaultVideoPath)
        return m_texts.previewHintDefault();
    return QStringLiteral("（%1）").arg(_fileNameForHint(_videoPath));
}

QString _CountdownMomentEditPageState::_fileNameForHint(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

std::optional<QString> _CountdownMomentEditPageState::_resolveBuiltInTitleKey(const QString &id)
{
    if (id == CountdownMoment::kBuiltInId)
        return CountdownMoment::kHappyNewYearKey;
    return std::nullopt;
}

int _CountdownMomentEditPageState::_templateScrollTarget(int index, int viewportWidth, int maxOffset)
{
    const double target = (index + 1) * kTemplateTileStride - (viewportWidth - kTemplateTileWidth) / 2.0;
    return int(std::lround(std::clamp(target, 0.0, double(std::max(0, maxOffset)))));
}

std::optional<QString> _CountdownMomentEditPageState::_checkPickedVideo(const QString &path, const S &texts)
{
    const QFileInfo info(path);
    if (!info.exists())
        return texts.fileNotExist();
    if (info.size() > kLargestVideoBytes)
        return texts.videoTooLarge();
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return texts.pickVideoFailed(info.isFile() ? file.errorString() : QStringLiteral("not a file"));
    return std::nullopt;
}
