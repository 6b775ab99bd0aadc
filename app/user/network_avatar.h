#pragma once
// A round head image from a web address, for the account button and the
// account page's header card. The picture comes through WebPictureLoader
// (http and https only, size cap, allocation limit, no token sent); until it
// has come the widget draws its loading look, and when it cannot be had (an
// empty address, another scheme, a network failure, bytes that are no
// picture) it draws its fallback. Both looks are the owner's painters.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

class NetworkAvatar : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };
    // Paints into the widget's rect (already clipped to the circle).
    using Painter = std::function<void(QPainter &painter, const QRectF &rect)>;

    NetworkAvatar(const QString &url, int size, QWidget *parent = nullptr);

    // What shows when the picture cannot be had. Without one: nothing.
    void setFallback(Painter fallback);
    // While loading, a tinted box with a 20 x 20 ring: the loaded fraction
    // when the length is known, spinning otherwise. Off: the fallback shows
    // while loading.
    void setLoadingRing(bool ring, quint32 boxColor = 0x4DFFFFFF, quint32 ringColor = 0xFF2374D9);

    QString url() const { return m_url; }
    State state() const { return m_state; }
    // The loaded fraction, or a negative value while the length is unknown.
    double fraction() const { return m_fraction; }
    QImage image() const { return m_image; }
    bool spinning() const;

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void stateChanged(NetworkAvatar::State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setState(State state);
    void updateSpin();

    QString m_url;
    int m_size;
    State m_state = State::loading;
    double m_fraction = -1;
    QImage m_image;
    Painter m_fallback;
    bool m_ring = false;
    quint32 m_boxColor = 0;
    quint32 m_ringColor = 0;
    double m_angle = 0;
    QVariantAnimation *m_spin = nullptr;
};
