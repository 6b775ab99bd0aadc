#pragma once
// The account screens' fixture: a shown window of 1080 x 760, English
// texts, timers that move only by hand, overlays without fades, the real
// settings store and a fake account backend that records every request.
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "fakes/fake_timers.h"
#include "fakes/fake_user_backend.h"
#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <memory>

class SignInTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        SettingsManager::init(RunMode::settings);
        timers = FakeTimers::install();
        backend = FakeUserBackend::install();
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        window.reset();
        settle();
        OverlayLayer::setReducedMotion(false);
        IsolatedTest::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    template <typename T = QWidget> T *find(const QString &name) const { return window->findChild<T *>(name); }
    QLineEdit *edit(const QString &name) const { return find<QLineEdit>(name); }
    void type(const QString &name, const QString &text) const
    {
        QLineEdit *e = edit(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        e->setText(text);
    }
    void press(const QString &name)
    {
        auto *b = find<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
        settle();
    }
    OverlayLayer *top() const { return OverlayHost::of(window.get()) ? OverlayHost::of(window.get())->top() : nullptr; }
    QString toast() const { return AppToast::currentText(); }
    std::vector<std::string> callNames() const
    {
        std::vector<std::string> names;
        for (const auto &c : backend->calls)
            names.push_back(c.name);
        return names;
    }

    // Every shown label under root shows its whole text inside root: a wrapped
    // one as tall as its text needs, another as wide.
    static void expectLabelsWhole(QWidget *root)
    {
        int labels = 0;
        for (QLabel *label : root->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(root) || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            ++labels;
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            else
                EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_TRUE(root->rect().contains(QRect(label->mapTo(root, QPoint(0, 0)), label->size())));
        }
        EXPECT_GT(labels, 0);
    }

    // Where grabs go when TAVLEN_GRAB_DIR names a folder; empty otherwise.
    static QString grabPath(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (dir.isEmpty())
            return {};
        QDir().mkpath(dir);
        return dir + '/' + name + ".png";
    }

    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeUserBackend> backend;
    std::unique_ptr<QWidget> window;
    static const S &s() { return S::current(); }
};
