#pragma once
#include "design/tv_focus.h"

#include <QMargins>
#include <QScrollArea>
#include <QWidget>
#include <functional>

class QLabel;

// A settings row: the title takes the remaining width, then a 12 gap and the
// value text in the accent colour; the slider spans the width below.
class SettingSlider : public QWidget {
    Q_OBJECT
public:
    SettingSlider(QWidget *title, QWidget *slider, const QString &valueText, QWidget *parent = nullptr);
    void setValueText(const QString &text);
    QString valueText() const;
    QWidget *slider() const { return m_slider; }

private:
    QLabel *m_value;
    QWidget *m_slider;
};

// A scale factor from 10% to 200% in steps of 5%: a SettingSlider whose
// value text is the percentage. Reports while dragged or stepped.
class ScaleSettingTile : public QWidget {
    Q_OBJECT
public:
    ScaleSettingTile(const QString &title, double scale, std::function<void(double)> onChanged,
                     QWidget *parent = nullptr);

    void setScale(double scale);
    double scale() const { return m_scale; }
    TvSlider *slider() const { return m_slider; }
    QString valueText() const;

    // factor × 100 rounded half away from zero, then "%": 1.25 -> "125%".
    static QString percentText(double scale);

private:
    double m_scale;
    SettingSlider *m_row;
    TvSlider *m_slider;
};

// The scrolling column of a settings page: at most 840 wide, centred at the
// top, with padding around it.
class SettingsContent : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int maxColumnWidth = 840;
    SettingsContent(QWidget *content, const QMargins &padding, QWidget *parent = nullptr);
    QWidget *column() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeColumn();
    QWidget *m_column;
    QWidget *m_canvas;
    QMargins m_padding;
};
