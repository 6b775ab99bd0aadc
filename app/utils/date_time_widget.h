#pragma once
// One line of the current local date and time, redrawn once a second:
// "Wed, December 16, 14:05:09" ("E, MMMM d, HH:mm:ss"), or "12月16日 周三
// 14:05:09" ("M月d日 E HH:mm:ss") when the interface is Chinese, written by
// ICU in the texts' locale. The time is the wall clock's (Clock::now), not a
// custom display time.
//
// Digits sit in cells as wide as the widest digit, so the line does not
// shift as the seconds change (Qt 6.4 has no switch for tabular figures).
// Its one-second timer starts when it is first shown and counts from then.
#include <QDateTime>
#include <QWidget>

class PeriodicTimer;

class DateTimeWidget : public QWidget {
    Q_OBJECT
public:
    DateTimeWidget(double fontSize, quint32 color, QWidget *parent = nullptr);

    void setFontSize(double fontSize);
    void setColor(quint32 color);
    double fontSize() const { return m_fontSize; }
    quint32 color() const { return m_color; }

    const QDateTime &shownTime() const { return m_shown; }
    QString text() const;
    // The line for a time in the language of the settings.
    static QString format(const QDateTime &time);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();
    QFont lineFont() const;
    double lineWidth(const QString &text) const;
    static QList<QString> runs(const QString &text);

public:
    // The line's pieces in the order they stand from left to right: a digit
    // alone (drawn in its cell) or a piece of text shaped as a whole.
    static QList<QString> visualRuns(const QString &text, bool rightToLeft);

private:

    double m_fontSize;
    quint32 m_color;
    QDateTime m_shown;
    PeriodicTimer *m_timer = nullptr;
};
