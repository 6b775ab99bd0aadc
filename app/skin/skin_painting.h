#pragma once
// Drawing shared by the skin dialog's theme cards, tiles and preview.
#include "settings/theme_contrast.h"
#include "utils/web_picture_loader.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace SkinPainting {

// Text centred in rect, in colour, over its contrast shadows (none: plain),
// scaled down when wider than rect.
void shadowedText(QPainter &p, const QRectF &rect, const QString &text, const QFont &font, quint32 color,
                  const std::optional<QList<ClockShadow>> &shadows);

// A digit card: the rounded panel, the text centred over its shadows, and
// the 2 px line across the middle.
struct DigitCard {
    double side = 50;
    double radius = 6;
    double fontSize = 45;
    quint32 panel = 0;              // with its opacity as alpha
    bool textured = false;          // the panel's gradient form
    quint32 digitColor = 0;
    std::optional<QList<ClockShadow>> shadows;
    quint32 lineColor = 0;
};
void digitCard(QPainter &p, const QPointF &topLeft, const QString &text, const DigitCard &card);

// The image scaled to cover rect, centred (the parts outside are for the
// caller's clip).
void cover(QPainter &p, const QRectF &rect, const QImage &image);

// A picture tile's selection, amount 0..1 of the way to selected: the check
// badge (an accent circle with a white check, faded in by amount) and the
// border (1 px grey to 2 px accent), drawn around r.
void selectionCheck(QPainter &p, const QRectF &circle, int iconPx, double amount);
void selectionBorder(QPainter &p, const QRectF &r, double radius, double amount);

// A five-bar battery turned by 90 degrees, size px long, centred at point.
void battery(QPainter &p, const QPointF &centre, double size, quint32 color);

// A user or theme picture read at the given width (height in proportion)
// through QImageReader with an allocation limit; a null image when it cannot
// be read or would be too large. Each path and width is decoded once.
QImage picture(const QString &path, int width);
// The same for a downloaded picture, cached under its address; and the
// cached one alone, if it was decoded at that width before (a null image:
// it could not be read).
QImage webPicture(const QString &url, const WebPictureLoader::Result &result, int width);
std::optional<QImage> decodedWebPicture(const QString &url, int width);
void clearPictureCache();
// The still frame of an atmosphere backdrop (the one the clock shows, not
// animated, without celebration) at a size, drawn once per size and kept
// with the pictures; a null image for an empty id.
QImage atmosphereStill(const QString &atmosphereId, QSize size, qreal dpr);

// What a picture box shows while its web picture comes: a light box with a
// 32 px ring filled to progress (0..1; below 0: length unknown).
void progressCircle(QPainter &p, const QRectF &box, double progress);

// A web picture at a width for a widget that paints it: loading (with its
// progress), then ready or failed. changed() after each step; clear() or
// another load() drops an answer still to come.
class WebPictureSlot {
public:
    enum class State { none, loading, ready, failed };
    WebPictureSlot() = default;
    WebPictureSlot(const WebPictureSlot &) = delete;
    WebPictureSlot &operator=(const WebPictureSlot &) = delete;
    ~WebPictureSlot() { clear(); }

    void load(const QString &url, int width, QObject *owner, std::function<void()> changed);
    void clear();
    State state() const { return m_state; }
    const QString &url() const { return m_url; }
    double progress() const { return m_progress; }
    const QImage &image() const { return m_image; }

private:
    QPointer<QObject> m_token;
    QString m_url;
    QImage m_image;
    State m_state = State::none;
    double m_progress = -1;
};
// How many decodes the cache has done (the benchmark's count).
int pictureDecodes();

}  // namespace SkinPainting
