#include "utils/countdown_picker/focus_white_noise_picker.h"

#include "focus/focus_white_noise_dialog.h"
#include "platform/timers.h"
#include "utils/player_manager.h"

#include <QCoreApplication>
#include <algorithm>

void FocusNoisePreview::preview(int key, bool enabled, double volume)
{
    if (!enabled) {
        stop();
        return;
    }
    const std::optional<QString> path = PlayerManager::getWhiteNoiseAudioPath(key);
    if (!path)
        return;
    m_timer = 0;
    const int generation = ++m_generation;
    PlayerManager::playPreview(*path, true, volume);
    const int token = ++m_tokens;
    m_timer = token;
    std::weak_ptr<bool> alive = m_alive;
    Timers::singleShot(previewMs, QCoreApplication::instance(), [this, alive, token, generation] {
        if (alive.expired() || m_timer != token)
            return;
        m_timer = 0;
        if (m_generation == generation)
            PlayerManager::stopPreview();
    });
}

void FocusNoisePreview::stop()
{
    ++m_generation;
    m_timer = 0;
    PlayerManager::stopPreview();
}

QFuture<void> _openFocusWhiteNoisePicker(QWidget *context, CountdownPickerWidget &copy, std::function<void()> redraw,
                                         FocusWhiteNoiseDialog **opened)
{
    auto preview = std::make_shared<FocusNoisePreview>();
    FocusWhiteNoiseDialog::Values initial;
    initial.enabled = copy.focus.whiteNoiseEnabled;
    initial.type = std::max(1, copy.focus.whiteNoiseKey);
    initial.volume = copy.focus.whiteNoiseVolume;
    FocusWhiteNoiseDialog::Options options;
    const QWidget *window = context ? context->window() : nullptr;
    const double windowHeight = window ? window->height() : 760;
    options.width = 460;
    options.heightOn = std::min(0.82 * windowHeight, 430.0);
    options.heightOff = std::min(0.82 * windowHeight, 112.0);
    // The copy outlives the dialog: the picker stays open under it.
    CountdownPickerWidget *w = &copy;
    options.changed = [w, redraw, preview](const FocusWhiteNoiseDialog::Values &v, FocusWhiteNoiseDialog::Change change) {
        using Change = FocusWhiteNoiseDialog::Change;
        switch (change) {
        case Change::enabled:
            w->focus.whiteNoiseEnabled = v.enabled;
            if (v.enabled && w->focus.whiteNoiseKey < 1)
                w->focus.whiteNoiseKey = 1;
            if (redraw)
                redraw();
            if (v.enabled)
                preview->preview(v.type, true, v.volume);
            else
                preview->stop();
            break;
        case Change::type:
            w->focus.whiteNoiseKey = v.type;
            w->focus.whiteNoiseEnabled = true;
            if (redraw)
                redraw();
            preview->preview(v.type, true, v.volume);
            break;
        case Change::volumeLive:
        case Change::volumeEnd:
            w->focus.whiteNoiseVolume = v.volume;
            if (redraw)
                redraw();
            PlayerManager::setPreviewVolume(v.volume);
            break;
        }
    };
    options.closed = [preview] { preview->stop(); };
    auto *dialog = new FocusWhiteNoiseDialog(context, initial, options);
    dialog->setObjectName(QStringLiteral("focus-white-noise-picker"));
    if (opened)
        *opened = dialog;
    return dialog->show();
}
