#pragma once
// Offscreen pictures of the flip widgets.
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

// Repaints only the dirty rectangle of an earlier picture (premultiplied),
// as the window system does for a partial update.
inline void repaintDirty(QImage &screen, QWidget *w, const QRect &dirty)
{
    {
        QPainter p(&screen);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(dirty, Qt::transparent);
    }
    w->render(&screen, dirty.topLeft(), QRegion(dirty), QWidget::DrawChildren);
}
