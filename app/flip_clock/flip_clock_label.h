#pragma once
#include <QFont>
#include <QString>
#include <QWidget>

// The small text in a corner of the hour card ("AM", "PM" or a countdown's
// label) in the digit face: "PM" near the lower left, anything else near the
// upper left. Lies over the card and lets the pointer through.
class FlipClockLabel : public QWidget {
public:
    FlipClockLabel(QString text, quint32 color, double pixelSize, QWidget *parent);
    void setText(const QString &text);
    QString text() const { return m_text; }
    // The text's top-left inside a box of this size.
    QPointF textOrigin(const QSizeF &box) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    quint32 m_color;
    QFont m_font;
};
