#pragma once
// The clock page's background: the theme colour, and over it the theme's
// picture, the selected (or carousel) picture, or the theme's atmosphere
// backdrop. Each background has an identity; when it changes while the
// carousel runs, the new one fades in over the old in 320 ms.
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <tuple>

class QImageReader;
class QVariantAnimation;

// What the background shows, worked out from the settings.
struct BackgroundChoice {
    enum class Kind { themeImage, builtin, web, local, atmosphere, solid };
    Kind kind = Kind::solid;
    QString identity;
    QString location;     // asset key, file path or web address
    QString atmosphereId;
    quint32 color = 0xFF000000u;
    bool missingFile = false;  // a local picture whose file is gone
};

class ClockBackgroundView : public QWidget {
    Q_OBJECT
public:
    static constexpr int crossFadeMs = 320;

    explicit ClockBackgroundView(QWidget *parent = nullptr);

    // The choice of the current settings (no side effects).
    static BackgroundChoice choose();
    // Reads the settings again; a new identity shows, with a cross-fade while
    // the carousel runs. A missing local file resets the selection to -1.
    void refresh();

    const QString &identity() const { return m_current.identity; }
    bool fading() const;
    // The two layers' opacities during a fade (new, old); (1, 0) otherwise.
    double incomingOpacity() const;
    double outgoingOpacity() const;
    QVariantAnimation *crossFade() const { return m_fade; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // Animations off (the platform's reduced motion, tests that grab).
    static void setAnimationsDisabled(bool disabled);

    // Decodes what the reader holds at a size that just covers target (a
    // physical size): a larger picture is scaled down while it is decoded,
    // so a full-size copy never stays in memory. Files and downloads alike.
    static QImage decodeToCover(QImageReader &reader, const QSize &target);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Frame {
        quint32 color = 0xFF000000u;
        QPixmap pixmap;
    };
    void load(const BackgroundChoice &choice);
    QSize physicalSize() const;  // the page's size in device pixels
    QImage decodeCover(const QString &file) const;
    QPixmap cover(const QImage &image) const;
    void paintFrame(QPainter &p, const Frame &frame, double opacity);
    QImage restingPicture();
    void fetchWeb(const QString &url);

    BackgroundChoice m_current;
    QImage m_picture;     // decoded at the page's physical width
    Frame m_frame;
    Frame m_old;
    // The colour and the picture over it as one opaque picture, made again
    // on the first paint after either or the size changed: a repaint at
    // rest is one copy of it.
    QImage m_resting;
    std::tuple<qint64, quint32, QSize, qreal> m_restingFor;
    QVariantAnimation *m_fade = nullptr;
    QPointer<QWidget> m_backdrop;
    QPointer<QObject> m_webRequest;  // the picture being fetched; gone: nobody waits
};
