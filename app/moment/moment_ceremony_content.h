#pragma once
// What the clock page lays over the clock while a reached moment of a
// template plays: at the top a row (keyed "moment_ceremony_title") with the
// template's icon in its accent colour and the title on one line; at the
// bottom the slogan when the moment shows one. The middle stays free so the
// clock shows through. Alone for a basic moment, else the child of the
// template backdrop.
#include "moment/countdown_moment.h"

#include <QWidget>

class MomentCeremonyContent : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitleKey = QStringLiteral("moment_ceremony_title");

    explicit MomentCeremonyContent(const CountdownMoment &moment, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString slogan() const { return m_slogan; }  // empty when none is shown
    QWidget *titleRow() const { return m_titleRow; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    QString m_slogan;
    QWidget *m_titleRow;
};
