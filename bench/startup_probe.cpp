#include "startup_probe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

namespace StartupProbe {

namespace {

// An Xvfb of our own when no display is given; ended with the process.
class Display {
public:
    static QString name()
    {
        static Display display;
        return display.m_name;
    }
    ~Display()
    {
        if (m_server) {
            m_server->terminate();
            m_server->waitForFinished(5000);
        }
    }

private:
    Display()
    {
        m_name = qEnvironmentVariable("DISPLAY");
        if (!m_name.isEmpty())
            return;
        for (int n = 90; n < 140; ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_server = std::make_unique<QProcess>();
            m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_server->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                                     QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                                                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            QElapsedTimer wait;
            wait.start();
            while (m_server->state() != QProcess::NotRunning && !QFile::exists(socket) && wait.elapsed() < 10000)
                QThread::msleep(10);
            if (QFile::exists(socket)) {
                m_name = QStringLiteral(":%1").arg(n);
                return;
            }
            m_server->kill();
            m_server->waitForFinished(5000);
            m_server.reset();
        }
    }
    QString m_name;
    std::unique_ptr<QProcess> m_server;
};

QProcessEnvironment privateUser(const QTemporaryDir &home, const QProcessEnvironment &extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const std::pair<const char *, const char *> folders[] = {
        {"XDG_RUNTIME_DIR", "run"}, {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"}};
    for (const auto &[variable, folder] : folders) {
        QDir().mkpath(home.filePath(folder));
        env.insert(variable, home.filePath(folder));
    }
    QFile::setPermissions(home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("DISPLAY", Display::name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("TAVLEN_FIRST_FRAME_MARK", "1");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    return env;
}

}  // namespace

double firstFrameMs(const QStringList &arguments, const QProcessEnvironment &extra)
{
    QTemporaryDir home;
    if (!home.isValid() || Display::name().isEmpty())
        return -1;
    QProcess process;
    process.setProcessEnvironment(privateUser(home, extra));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    // TAVLEN_BENCH_EXECUTABLE times another build (a before-and-after comparison).
    process.start(qEnvironmentVariable("TAVLEN_BENCH_EXECUTABLE", QStringLiteral(TAVLEN_EXECUTABLE)), arguments);
    double ms = -1;
    QByteArray out;
    while (clock.elapsed() < 60000 && process.waitForReadyRead(int(60000 - clock.elapsed()))) {
        out += process.readAllStandardOutput();
        if (out.contains("first frame\n")) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return ms;
}

double medianFirstFrameMs(const QStringList &arguments, int runs, const QProcessEnvironment &extra)
{
    firstFrameMs(arguments, extra);  // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(firstFrameMs(arguments, extra));
    if (times.empty() || std::any_of(times.begin(), times.end(), [](double t) { return t < 0; }))
        return -1;
    return median(std::move(times));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace StartupProbe
