// flip_demo: shows the flip clock flipping, or saves frames of one flip.
//
//   flip_demo                         a window with the running clock
//   flip_demo --frames DIR [options]  PNG frames of one flip into DIR
// options: --size WxH  --from HH:MM:SS  --to HH:MM:SS  --times 0,150,300,...
//          --texture  --independent  --alpha N (card opacity 0..255)
//          --seconds off  --12h  --label TEXT
#include "flip_clock/digit_font.h"
#include "flip_clock/flip_clock.h"
#include "flip_clock/digit_flip_widget.h"
#include "platform/clock.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QTimer>

namespace {

class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x2B, 0x3A, 0x55));
        g.setColorAt(1, QColor(0x10, 0x14, 0x1E));
        p.fillRect(rect(), g);
    }
};

double scaleFor(const QSize &window, bool seconds)
{
    const int n = seconds ? 3 : 2;
    if (FlipClock::orientationFor(window) == Qt::Horizontal)
        return window.width() * (n == 3 ? 0.9 : 0.6) / (100.0 * 2 * n + clockSeparatorSpacing * (n - 1));
    return window.height() * (n == 3 ? 0.75 : 0.65) / (180.0 * n + clockSeparatorSpacing * (n - 1));
}

void setAllFlipTimes(FlipClock *clock, int ms)
{
    for (const PartDisplay *d : {&clock->hours(), &clock->minutes(), &clock->seconds()}) {
        if (d->flipWidget)
            d->flipWidget->setFlipTime(ms);
        if (d->tens)
            d->tens->setFlipTime(ms);
        if (d->units)
            d->units->setFlipTime(ms);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({"frames", "Save PNG frames of one flip into this folder.", "dir"});
    cli.addOption({"size", "Window size.", "WxH", "1280x720"});
    cli.addOption({"from", "Time shown before the flip.", "time", "23:59:59"});
    cli.addOption({"to", "Time flipped to.", "time", "00:00:00"});
    cli.addOption({"times", "Frame times in ms.", "list", "0,120,250,362,450,512,600,672,800"});
    cli.addOption({"alpha", "Card opacity 0..255.", "n", "255"});
    cli.addOption({"seconds", "on or off.", "flag", "on"});
    cli.addOption({"label", "Label over the hour card.", "text", ""});
    cli.addOption({"texture", "Textured cards."});
    cli.addOption({"independent", "Independent digits."});
    cli.addOption({"12h", "12-hour display."});
    cli.process(app);

    DigitFont::ensureRegistered();
    const QStringList wh = cli.value("size").split('x');
    const QSize size(wh.value(0).toInt() > 0 ? wh.value(0).toInt() : 1280,
                     wh.value(1).toInt() > 0 ? wh.value(1).toInt() : 720);
    const bool use24 = !cli.isSet("12h");

    FlipClockConfig c;
    c.showSeconds = cli.value("seconds") != "off";
    c.enableTexture = cli.isSet("texture");
    c.singleDigitFlip = cli.isSet("independent");
    c.panelColor = withAlpha(0xFF1F2024u, std::clamp(cli.value("alpha").toInt(), 0, 255));
    c.digitColor = 0xFFF2F2F2u;
    c.use24Hour = use24;
    c.labelText = cli.value("label");
    c.scale = scaleFor(size, c.showSeconds);
    c.orientation = FlipClock::orientationFor(size);

    Backdrop window;
    window.resize(size);
    auto place = [&](FlipClock *clock) {
        clock->move((size.width() - clock->width()) / 2, (size.height() - clock->height()) / 2);
        clock->show();
    };

    if (cli.isSet("frames")) {
        const QDate day(2026, 12, 17);
        const QDateTime from(day, QTime::fromString(cli.value("from"), "HH:mm:ss"));
        QDateTime to(day, QTime::fromString(cli.value("to"), "HH:mm:ss"));
        c.initialTime = from;
        auto *clock = new FlipClock(c, &window);
        place(clock);
        window.show();
        clock->showTime(timeModeEvent(from, use24));  // the first value flips once in place
        setAllFlipTimes(clock, 5000);
        clock->showTime(timeModeEvent(to, use24));
        QDir().mkpath(cli.value("frames"));
        for (const QString &t : cli.value("times").split(',')) {
            setAllFlipTimes(clock, t.toInt());
            const QString file = QDir(cli.value("frames")).filePath(QStringLiteral("flip_%1ms.png").arg(t.toInt(), 4, 10, QChar('0')));
            window.grab().save(file);
        }
        return 0;
    }

    auto *clock = new FlipClock(c, &window);
    place(clock);
    QTimer tick;
    auto feed = [&] { clock->showTime(timeModeEvent(Clock::now(), use24)); };
    QObject::connect(&tick, &QTimer::timeout, feed);
    tick.start(1000);
    feed();
    window.show();
    return app.exec();
}
