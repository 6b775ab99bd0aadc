// Start at log-on: the entry of each widget, through the fake log-on list and
// through real XDG autostart files under a temporary XDG_CONFIG_HOME.
#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "process/run_mode.h"
#include "process/logger.h"
#include "platform/linux/linux_autostart.h"
#include "plugin/plugin_startup_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TestSupport::IsolatedTest;

namespace {

class PluginStartup : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        processes = FakeProcesses::install();
        processes->exePath = "C:/Program Files/Tavlen/Tavlen.exe";
        autostart = FakeAutostart::install();
        QCoreApplication::setApplicationName(QStringLiteral("Tavlen"));
    }
    std::shared_ptr<FakeProcesses> processes;
    std::shared_ptr<FakeAutostart> autostart;
};

QString logText()
{
    QFile f(logFilePath(QString()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST_F(PluginStartup, TheLaunchArgumentNamesTheWidgetRoleAndIndex)
{
    EXPECT_EQ(PluginStartupManager::launchArgumentForIndex(1), "eyJuYW1lIjoicGx1Z2luIiwicGx1Z2luX2luZGV4IjoxfQ==");
    const auto decoded = decodeLaunchArgument(PluginStartupManager::launchArgumentForIndex(12));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->dump(), R"({"name":"plugin","plugin_index":12})");
    EXPECT_EQ(PluginStartupManager::launchArgumentsForIndex(1),
              QStringList({PluginStartupManager::launchArgumentForIndex(1), "--desktop-widget"}));
}

TEST_F(PluginStartup, TheEntryIsNamedAfterTheProductNameOfTheProgram)
{
    struct Case {
        const char *what;
        std::string product;  // from the program's version information
        QString expected;
    };
    const Case cases[] = {
        {"a product name that differs from the application name", "Tavlen Preview", "Tavlen Preview_plugin_3"},
        {"no version information: the application name", "", "Tavlen_plugin_3"},
    };
    for (const Case &c : cases) {
        processes->product = c.product;
        EXPECT_EQ(PluginStartupManager::_windowsAppNameForIndex(3), c.expected) << c.what;
        ASSERT_TRUE(PluginStartupManager::setEnabled(true, 3)) << c.what;
        EXPECT_EQ(autostart->entries.count(c.expected.toStdString()), 1u) << c.what;
    }
}

TEST_F(PluginStartup, TwoWidgetsHaveTwoEntriesAndEnablingTwiceKeepsOne)
{
    ASSERT_TRUE(PluginStartupManager::setEnabled(true, 1));
    ASSERT_TRUE(PluginStartupManager::setEnabled(true, 2));
    ASSERT_TRUE(PluginStartupManager::setEnabled(true, 2));
    ASSERT_EQ(autostart->entries.size(), 2u);
    EXPECT_EQ(autostart->entries["Tavlen_plugin_1"],
              "\"C:/Program Files/Tavlen/Tavlen.exe\" eyJuYW1lIjoicGx1Z2luIiwicGx1Z2luX2luZGV4IjoxfQ== --desktop-widget");
    EXPECT_EQ(autostart->entries["Tavlen_plugin_2"],
              "\"C:/Program Files/Tavlen/Tavlen.exe\" " + PluginStartupManager::launchArgumentForIndex(2).toStdString() +
                  " --desktop-widget");
}

TEST_F(PluginStartup, DisablingRemovesTheEntryOfThatNameWhateverItHolds)
{
    initLogger();
    // Absent: nothing to do, and that is a success.
    EXPECT_TRUE(PluginStartupManager::removeStartupRegistration(1));
    EXPECT_TRUE(autostart->entries.empty());

    // Left by an install that has moved since: removed all the same, and logged.
    autostart->entries["Tavlen_plugin_1"] = "\"D:/old/Tavlen.exe\" x --desktop-widget";
    autostart->entries["Tavlen_plugin_2"] = "\"D:/old/Tavlen.exe\" y --desktop-widget";
    EXPECT_TRUE(PluginStartupManager::setEnabled(false, 1));
    EXPECT_EQ(autostart->entries.count("Tavlen_plugin_1"), 0u);
    EXPECT_EQ(autostart->entries.count("Tavlen_plugin_2"), 1u) << "another widget's entry stays";
    EXPECT_TRUE(logText().contains("D:/old/Tavlen.exe"));

    // A moved executable: the next start with log-on on writes the new path.
    PluginStartupManager::setEnabled(true, 2);
    EXPECT_NE(autostart->entries["Tavlen_plugin_2"].find("C:/Program Files/Tavlen/Tavlen.exe"), std::string::npos);
}

TEST_F(PluginStartup, AListThatCannotBeChangedFailsBothWays)
{
    autostart->fail = true;
    EXPECT_FALSE(PluginStartupManager::setEnabled(true, 1));
    EXPECT_FALSE(PluginStartupManager::removeStartupRegistration(1));
}

// ---- XDG autostart files ----------------------------------------------------

namespace {

// Splits an Exec value back into words the way a desktop session does:
// string escapes first, then the quoting rules, then "%%" as '%'.
QStringList parseExec(const QString &value)
{
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            unescaped += n == 's' ? QChar(' ') : n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n;
        } else {
            unescaped += value[i];
        }
    }
    QStringList words;
    QString word;
    bool inQuotes = false, any = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < unescaped.size())
                word += unescaped[++i];
            else if (c == '"')
                inQuotes = false;
            else
                word += c;
        } else if (c == '"') {
            inQuotes = any = true;
        } else if (c == ' ') {
            if (any || !word.isEmpty())
                words << word;
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.isEmpty())
        words << word;
    for (QString &w : words)
        w.replace(QLatin1String("%%"), QLatin1String("%"));
    return words;
}

QString execValue(const QString &desktopFile)
{
    QFile f(desktopFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

}  // namespace

TEST_F(PluginStartup, AnAutostartFolderThatCannotBeMadeGivesItsReason)
{
    // A file where the autostart folder should be.
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.filePath("config")));
    QFile blocker(home.filePath("config/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::setAutostart(std::make_shared<platform::LinuxAutostart>(home.filePath("config/autostart")));
    QString error;
    EXPECT_FALSE(PluginStartupManager::setEnabled(true, 1, {}, &error));
    EXPECT_TRUE(error.contains(home.filePath("config/autostart"))) << error.toStdString();
    EXPECT_EQ(platform::autostart().lastError(), error.toStdString());
}

TEST_F(PluginStartup, AnAutostartFileStartsTheProgramWithItsArgumentsAsWritten)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // A program whose path has a blank, a '%', a quote and a dollar sign.
    const QString folder = home.filePath("Tavlen 100% \"x\" $HOME");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + "/tav len";
    const QString out = home.filePath("args.txt");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$TAVLEN_ARGS_OUT\"\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    platform::LinuxAutostart autostart;
    platform::AutostartEntry entry{"Tavlen_plugin_1", program.toStdString(), {"eyJu+/=", "--desktop-widget", "a\\b"}};
    ASSERT_TRUE(autostart.enable(entry));
    const QString file = home.filePath("config/autostart/Tavlen_plugin_1.desktop");
    ASSERT_TRUE(QFile::exists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));

    const QStringList words = parseExec(execValue(file));
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), program);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVLEN_ARGS_OUT", out);
    p.setProcessEnvironment(env);
    p.start(words.first(), words.mid(1));
    ASSERT_TRUE(p.waitForFinished(10000));
    QFile args(out);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), "eyJu+/=\n--desktop-widget\na\\b\n");

    // Enabling again rewrites the one file; disabling removes it.
    ASSERT_TRUE(autostart.enable(entry));
    EXPECT_EQ(QDir(home.filePath("config/autostart")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(autostart.disable(entry), platform::AutostartRemoval::removed);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(autostart.disable(entry), platform::AutostartRemoval::absent);

    // A file of that name starting something else goes too, and says so.
    ASSERT_TRUE(autostart.enable({"Tavlen_plugin_1", "/elsewhere/Tavlen", {"x"}}));
    EXPECT_EQ(autostart.disable(entry), platform::AutostartRemoval::removedForeign);
    EXPECT_FALSE(QFile::exists(file));
    qunsetenv("XDG_CONFIG_HOME");
}
