#pragma once
// The plain layers the page core fills itself: the background (the theme's
// colour and picture) and the date line. The page layout takes them over and
// adds the rest (image skins, atmosphere backdrops, cross-fades, shadows).
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The theme colour and, when the theme has one, its picture covering the
// page (scaled to fill, centred, the overflow cut off). The picture is decoded
// once and scaled once per size; a repaint of part of the page draws only
// that part.
class ClockBackgroundLayer : public QWidget {
    Q_OBJECT
public:
    explicit ClockBackgroundLayer(QWidget *parent = nullptr);

    // Reads the theme from the settings; a new identity repaints.
    void refresh();
    // "theme-image:<themeIndex>:<path>" or "solid:<themeIndex>:<backgroundColor>".
    const QString &identity() const { return m_identity; }
    int paintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_identity;
    quint32 m_color = 0xFF000000u;
    QString m_picturePath;
    QImage m_picture;
    QPixmap m_scaled;  // the picture at the page's physical size
    int m_paints = 0;
};

// One line of text at a given alignment of its parent, in a colour and size.
class ClockTextLine : public QWidget {
    Q_OBJECT
public:
    explicit ClockTextLine(QWidget *parent = nullptr);
    void setText(const QString &text);
    void setStyle(quint32 color, double pixelSize);
    // x and y from -1 (left, top) to 1 (right, bottom) of the parent.
    void setAlignmentInParent(double x, double y);
    const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QString m_text;
    quint32 m_color = 0xFFCCCCCCu;
    QFont m_font;
    double m_ax = 0, m_ay = -0.85;
};
