#pragma once
// Widget processes of the built executable under Xvfb (no window manager),
// each in a private user of the test's own (tests/common/test_support.h): the
// X display, that user's environment and widget 1's store file.
#include "common/test_support.h"
#include "common/x11_windows.h"
#include "utils/limited_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class WidgetProcessTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs an X display (runs under xvfb-run)";
        ASSERT_TRUE(home.isValid());
        env = TestSupport::privateUserEnvironment(home);
        env.remove("QT_QPA_PLATFORM");
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
        IsolatedTest::TearDown();
    }

    QString storePath() const { return home.filePath("data/cn.kenmora.tavlen/tavlen_plugin_1.json"); }
    void writeStore(const QByteArray &json)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(storePath()).absolutePath()));
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    OrderedJson store() const
    {
        QFile f(storePath());
        if (!f.open(QIODevice::ReadOnly))
            return OrderedJson::object();
        const QByteArray bytes = f.readAll();
        return parseLimitedJson(std::string_view(bytes.constData(), size_t(bytes.size()))).value_or(OrderedJson::object());
    }

    Display *display = nullptr;
    QTemporaryDir home;
    QProcessEnvironment env;
};
