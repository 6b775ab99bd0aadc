#pragma once
// One white-noise choice of the focus dialogs (the clock page's quick
// settings and the timer-type picker's white-noise picker): the sound's icon
// and name on one line, 120 pixels wide (104 in the compact form); the
// selected one in the accent colour with a tinted fill and an accent border.
// And the centred wrap that lays the twelve of them out, 8 apart.
#include "design/app_icons.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

// The icon of a white-noise type 1..12; waves for any other.
AppIcons::Icon focusWhiteNoiseIcon(int type);

class FocusWhiteNoiseChoice : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QRgb accent = 0xFF2374D9;

    FocusWhiteNoiseChoice(int type, const QString &name, bool selected, bool compact = false,
                          QWidget *parent = nullptr);
    int type() const { return m_type; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_type;
    bool m_selected;
    bool m_compact;
};

// Rows of equal tiles, each row centred, 8 apart both ways; its height
// follows from its width.
class FocusChoiceWrap : public QWidget {
    Q_OBJECT
public:
    explicit FocusChoiceWrap(QWidget *parent = nullptr);
    void addChoice(QWidget *choice);
    QList<QWidget *> choices() const { return m_choices; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    int columnsFor(int width) const;
    QList<QWidget *> m_choices;
};
