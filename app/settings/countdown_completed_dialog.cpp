#include "settings/countdown_completed_dialog.h"

#include "audio/tick_silence.h"
#include "design/app_theme.h"
#include "design/overlay_host.h"
#include "design/text_button.h"
#include "flip_clock/countdown_text.h"
#include "flip_clock/flip_clock_mode.h"
#include "generated/intl/s.h"
#include "shell/app_services.h"
#include "process/logger.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"
#include "utils/player_manager.h"

#include <QBoxLayout>
#include <QLabel>
#include <cmath>
#include <limits>

namespace {

QLabel *label(const QString &text, const QFont &font, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, AppTheme::color(AppTheme::textPrimary));
    l->setPalette(pal);
    return l;
}

QList<QPointer<OverlayLayer>> &openDialogs()
{
    static QList<QPointer<OverlayLayer>> open;
    return open;
}

// One open dialog: its close steps run once.
struct CompletionDialog {
    QPointer<OverlayLayer> layer;
    QPointer<CountdownText> countdownTextKey;
    bool dialogClosed = false;

    static void restoreCountdownAudio()
    {
        TickSilence::release(TickSilence::countdownEnd);
        PlayerManager::resumeWhiteNoise();
    }

    void handleDialogClose(bool resetLoopCount)
    {
        dialogClosed = true;
        if (countdownTextKey)
            countdownTextKey->cancelTimer();
        if (resetLoopCount)
            SettingsManager::setCountdownLoopCount(0);
        restoreCountdownAudio();
    }

    void close()
    {
        if (layer)
            layer->finish();
    }

    // The next-time countdown reached zero: the same countdown again.
    void startNextLoop()
    {
        if (dialogClosed)
            return;
        const std::optional<std::chrono::microseconds> duration = SettingsManager::_countdownDuration;
        if (!duration || duration->count() <= 0) {
            // No length to repeat: end the loop as the button does.
            logInfo(QStringLiteral("Countdown loop ended: no countdown duration stored"));
            handleDialogClose(true);
            close();
            return;
        }
        const QDateTime target =
            SettingsManager::getCurrentDisplayTime().addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(*duration).count());
        SettingsManager::setCountdownTargetTime(target);
        SettingsManager::setFlipClockMode(int(FlipClockMode::countdown));
        handleDialogClose(false);
        QWidget *window = layer ? layer->parentWidget() : nullptr;
        close();
        // The page the window shows now (the one that opened the dialog is gone).
        AppServices::rebuildClockPageAt(AppServices::currentClockPage(window));
    }
};

}  // namespace

std::optional<int> countdownLoopSeconds(double minutes)
{
    if (!(minutes > 0))  // also not a number
        return std::nullopt;
    const double seconds = std::floor(minutes * 60.0);
    if (!(seconds < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(seconds);
}

CountdownCompletedContent::CountdownCompletedContent(bool loopMode, int loopCount, int loopSeconds, QWidget *parent)
    : QWidget(parent), m_loopMode(loopMode)
{
    setObjectName(QStringLiteral("countdownCompletedDialog"));
    const S &s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(16, 20, 24, 0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    auto *title = label(QStringLiteral("⏰ ") + s.countdownComplete(), AppTheme::font(20, 500), this);
    title->setObjectName(QStringLiteral("countdownCompletedTitle"));
    title->setFixedHeight(24);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    if (loopMode) {
        titleRow->addSpacing(20);
        titleRow->addWidget(label(s.loopCount(), AppTheme::font(14), this));
        titleRow->addSpacing(4);
        m_count = label(QString::number(loopCount), AppTheme::font(16, 700), this);
        m_count->setObjectName(QStringLiteral("countdownLoopCount"));
        titleRow->addWidget(m_count);
    }
    column->addLayout(titleRow);
    column->addSpacing(20);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 24, 0, 24);  // 24 around the row, the content's 16 on the left
    actions->setSpacing(0);
    actions->addStretch(1);
    if (loopMode) {
        actions->addWidget(label(s.nextTime(), AppTheme::font(14), this));
        actions->addSpacing(4);
        m_nextTime = new CountdownText(loopSeconds, {}, this);
        m_nextTime->setObjectName(QStringLiteral("countdownNextTime"));
        const QFont bold = AppTheme::font(18, 700);
        m_nextTime->setFont(bold);
        // Digits of equal width: the text keeps the room of its widest digits
        // (this Qt has no font-feature switch for tabular figures).
        const QFontMetrics fm(bold);
        int widest = 0;
        for (char d = '0'; d <= '9'; ++d)
            widest = std::max(widest, fm.horizontalAdvance(QLatin1Char(d)));
        const int digits = std::max(4, int(CountdownText::formatTime(loopSeconds).size()) - 1);
        m_nextTime->setMinimumWidth(digits * widest + fm.horizontalAdvance(QLatin1Char(':')));
        m_nextTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        actions->addWidget(m_nextTime);
        actions->addSpacing(80);
    }
    m_button = new TextButton(loopMode ? s.cancel() : s.close(), TextButton::raised, 14, this);
    m_button->setObjectName(QStringLiteral("countdownCompletedButton"));
    actions->addWidget(m_button);
    column->addLayout(actions);
}

QFuture<QVariant> showCountdownCompleted(QWidget *context)
{
    // Loop mode as the setting stands now.
    const std::optional<int> loopSeconds = countdownLoopSeconds(SettingsManager::_countdownLoopInterval);
    if (loopSeconds) {
        const int count = SettingsManager::_countdownLoopCount;
        // The setter changes the field at once; the dialog shows the raised count.
        if (count < std::numeric_limits<int>::max())
            SettingsManager::setCountdownLoopCount(std::max(0, count) + 1);
    }
    auto *content = new CountdownCompletedContent(bool(loopSeconds), SettingsManager::_countdownLoopCount,
                                                  loopSeconds.value_or(0));
    const QSize size = content->sizeHint().expandedTo(QSize(360, 0));
    const QFuture<QVariant> future = showFramedDialog(context, content, QSizeF(size), false);
    OverlayHost *host = OverlayHost::of(context);
    OverlayLayer *layer = future.isFinished() || !host ? nullptr : host->top();

    auto dialog = std::make_shared<CompletionDialog>();
    dialog->layer = layer;
    dialog->countdownTextKey = content->nextTime();
    if (!layer) {
        // Nothing to show it on: the close steps at once.
        dialog->handleDialogClose(true);
        return future;
    }
    openDialogs().append(layer);
    // The keyboard starts on the button, and Escape presses it.
    layer->setEscapeButton(content->button());
    content->button()->setFocus(Qt::OtherFocusReason);
    QObject::connect(content->button(), &QAbstractButton::clicked, layer, [dialog] {
        if (dialog->dialogClosed)
            return;
        dialog->handleDialogClose(true);
        dialog->close();
    });
    if (CountdownText *next = content->nextTime())
        next->setOnFinished([dialog] { dialog->startNextLoop(); });
    // Any other way the dialog ends.
    QObject::connect(layer, &OverlayLayer::finishedWith, layer, [dialog] {
        if (!dialog->dialogClosed)
            dialog->handleDialogClose(true);
    });
    return future;
}

bool countdownCompletedDialogOpen()
{
    QList<QPointer<OverlayLayer>> &open = openDialogs();
    open.removeIf([](const QPointer<OverlayLayer> &layer) { return !layer || layer->isFinished(); });
    return !open.isEmpty();
}
