#pragma once
// Offscreen pictures of the flip widgets.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

// The widget and its children on a transparent picture (ARGB32).
inline QImage render(QWidget *w)
{
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

// The widget and its children over an opaque backdrop of changing colour
// (a page's picture under the card).
inline QImage renderOverBackdrop(QWidget *w)
{
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF);
    }
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Pixels where two pictures of the same size differ.
inline int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Repaints only the dirty rectangle of an earlier picture (premultiplied),
// as the window system does for a partial update.
inline void repaintDirty(QImage &screen, QWidget *w, const QRect &dirty)
{
    if (dirty.isEmpty())
        return;  // nothing asked (an empty region would make render() draw everything)
    {
        QPainter p(&screen);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(dirty, Qt::transparent);
    }
    w->render(&screen, dirty.topLeft(), QRegion(dirty), QWidget::DrawChildren);
}

// Threads of Qt's global pool alive in this process (the pool names them;
// Linux only).
inline int pooledThreads()
{
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)")
            ++n;
    }
    return n;
}
