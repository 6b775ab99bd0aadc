#pragma once
// The main window's dialogs over a real window: the clock page's settings,
// fake platform and timers of the page-layout tests, fake sound. Screens that
// other areas own are small stand-in widgets set into PageContents.
#include "page_layout/page_layout_fixture.h"

#include "audio/tick_silence.h"
#include "fakes/fake_audio.h"
#include "flip_clock/flip_clock_page_services.h"
#include "shell/app_window.h"
#include "main/role_services.h"
#include "settings/force_portrait_wrapper.h"
#include "settings/json_file_store.h"
#include "settings/page_contents.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "utils/common_dialog.h"
#include "utils/player_manager.h"

#include <QWidget>
#include <memory>

// A screen of another area: a plain widget that asks for a size.
class StubScreen : public QWidget {
public:
    explicit StubScreen(QSize size = QSize(200, 150), QWidget *parent = nullptr) : QWidget(parent), m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

class DialogsTest : public PageLayoutTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] {
                PlayerManager::reset();
                PageContents::instance().reset();
                FlipClockPageServices::instance().reset();
                RoleServices::instance().reset();
                ForcePortraitWrapper::reset();
                StatManager::overrideLayoutForTests(std::nullopt);
                JsonFileStore::setWriteFault({});
            });
            return true;
        }();
        (void)registered;
        PageLayoutTest::SetUp();
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
        RoleServices::instance().statAction = [this](const QString &action) { calls << "stat " + action; };
    }
    void TearDown() override
    {
        window.reset();
        AppWindow::destroyInstance();
        PageLayoutTest::TearDown();
    }

    // A plain main-window-sized window, shown.
    QWidget *openWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
        window->show();
        return window.get();
    }

    OverlayLayer *top(QWidget *context = nullptr) const
    {
        OverlayHost *host = OverlayHost::of(context ? context : window.get());
        return host ? host->top() : nullptr;
    }
    CommonDialog *dialog(QWidget *context = nullptr) const { return qobject_cast<CommonDialog *>(top(context)); }
    int openLayers(QWidget *context = nullptr) const
    {
        OverlayHost *host = OverlayHost::of(context ? context : window.get());
        return host ? int(host->layers().size()) : 0;
    }

    // Whether a restart of the main window was asked for (it waits 1 s).
    bool restartAsked() const
    {
        return std::find(timers->requestedDelays.begin(), timers->requestedDelays.end(), 1000) !=
               timers->requestedDelays.end();
    }

    // Waits until a save has ended; its error ("" when none).
    static QString saveError(QFuture<void> done)
    {
        if (!TestSupport::waitFor([&] { return done.isFinished(); }))
            return QStringLiteral("(still running)");
        try {
            done.waitForFinished();
        } catch (const SettingsWriteError &e) {
            return e.message();
        }
        return {};
    }

    void grab(QWidget *w, const QString &name)
    {
        const QString path = grabPath(name);
        if (!path.isEmpty())
            w->grab().save(path);
    }

    std::unique_ptr<QWidget> window;
    std::shared_ptr<FakeAudioBackend> backend;
    QStringList calls;
};
