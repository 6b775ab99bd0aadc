#include "settings/skin_save_model.h"

#include "settings/settings_manager.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QPromise>
#include <memory>

std::optional<ThemeItem> ThemeTabChoice::selectedThemeItem() const
{
    if (activated)
        return activated;
    if (const ThemeItem *item = SettingsManager::getThemeItem(themeIndex))
        return *item;
    return std::nullopt;
}

namespace {

// One run of runInOrder: keeps the steps and the promise until the last step.
class StepRun : public std::enable_shared_from_this<StepRun> {
public:
    explicit StepRun(std::vector<std::function<QFuture<void>()>> steps) : m_steps(std::move(steps))
    {
        m_promise.start();
    }
    QFuture<void> future() { return m_promise.future(); }

    void next()
    {
        if (m_index == m_steps.size()) {
            m_promise.finish();
            return;
        }
        QFuture<void> step;
        try {
            step = m_steps[m_index++]();
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        auto self = shared_from_this();
        step.then(QCoreApplication::instance(), [self](QFuture<void> done) {
            try {
                done.waitForFinished();
            } catch (...) {
                self->fail(std::current_exception());
                return;
            }
            self->next();
        });
    }

private:
    void fail(std::exception_ptr error)
    {
        m_promise.setException(error);
        m_promise.finish();
    }

    std::vector<std::function<QFuture<void>()>> m_steps;
    std::size_t m_index = 0;
    QPromise<void> m_promise;
};

}  // namespace

QFuture<void> runInOrder(std::vector<std::function<QFuture<void>()>> steps)
{
    auto run = std::make_shared<StepRun>(std::move(steps));
    QFuture<void> future = run->future();
    run->next();
    return future;
}

QFuture<void> saveSkinSettings(const SkinSaveModel &model)
{
    using SM = SettingsManager;
    std::vector<std::function<QFuture<void>()>> steps;
    if (model.tabIndex != 0) {
        const CustomLookValues v = model.custom;
        if (v.stopCarousel)
            steps.push_back([] { return SM::setBackgroundImagePlay(false); });
        steps.push_back([v] { return SM::setBackgroundColor(v.backgroundColor); });
        steps.push_back([v] { return SM::setDigitBackgroundColor(v.digitBackgroundColor); });
        steps.push_back([v] { return SM::setDigitColor(v.digitColor); });
        steps.push_back([v] { return SM::setDateColor(v.dateColor); });
        steps.push_back([v] { return SM::setSloganColor(v.sloganColor); });
        steps.push_back([v] { return SM::setBatteryColor(v.batteryColor); });
        steps.push_back([v] { return SM::setDigitBackgroundOpacity(v.digitBackgroundOpacity); });
        steps.push_back([v] { return SM::setEnableTextShadow(v.enableTextShadow); });
        steps.push_back([v] { return SM::setEnableFlipClockTexture(v.enableFlipClockTexture); });
        steps.push_back([v] { return SM::setDigitScale(v.digitScale); });
        steps.push_back([v] { return SM::setDigitTextScale(v.digitTextScale); });
        steps.push_back([v] { return SM::setDigitSpacing(v.digitSpacing); });
        steps.push_back([v] { return SM::setBackgroundImageIndex(v.backgroundImageIndex); });
        steps.push_back([v] { return SM::setThemeIndex(v.themeIndex); });
    } else {
        const std::optional<ThemeItem> theme = model.themes.selectedThemeItem();
        if (!theme)
            return QtFuture::makeReadyFuture();
        if (model.themes.themeChanged)
            steps.push_back([] { return SM::setBackgroundImagePlay(false); });
        steps.push_back([item = *theme] { return SM::applyTheme(item); });
    }
    steps.push_back([] {
        Utils::restartSettings();
        return QtFuture::makeReadyFuture();
    });
    return runInOrder(std::move(steps));
}
