#pragma once
// One line of the clock page's text (the date line, the slogan): a colour, a
// size, the contrast shadows, placed at an alignment of its parent. The line
// is drawn once into a picture and reused until something changes.
#include "settings/theme_contrast.h"

#include <QImage>
#include <QWidget>

class ClockShadowedText : public QWidget {
    Q_OBJECT
public:
    explicit ClockShadowedText(QWidget *parent = nullptr);

    void setText(const QString &text);
    // pixelSize is already scaled; shadows may be empty.
    void setStyle(quint32 color, double pixelSize, const QList<ClockShadow> &shadows);
    // x and y from -1 (left, top) to 1 (right, bottom) of the parent.
    void setAlignmentInParent(double x, double y);
    // Extra room kept free at the top (the top of the page, over a ceremony title).
    void setTopOffset(int offset) { m_topOffset = offset; place(); }

    const QString &text() const { return m_text; }
    quint32 color() const { return m_color; }
    double pixelSize() const { return m_pixelSize; }
    const QList<ClockShadow> &shadows() const { return m_shadows; }
    double alignmentY() const { return m_ay; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QFont textFont() const;
    QString m_text;
    quint32 m_color = 0xFFCCCCCCu;
    double m_pixelSize = 20;
    QList<ClockShadow> m_shadows;
    double m_ax = 0, m_ay = -0.85;
    int m_topOffset = -1;
    QImage m_cache;
};
