#pragma once
// The tiles of the sound choosers (tick sounds, white noise): an icon above
// a name, highlighted in the accent colour when selected, and the grid that
// lays them out four to a row at a fixed width-to-height ratio.
#include "design/app_icons.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class SoundTile : public QAbstractButton {
    Q_OBJECT
public:
    // maxLines: how many lines the name may take before it is cut.
    SoundTile(AppIcons::Icon icon, const QString &name, int maxLines, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    AppIcons::Icon icon() const { return m_icon; }
    QString name() const { return text(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppIcons::Icon m_icon;
    int m_maxLines;
    bool m_selected = false;
};

// Places its tiles in rows of four, 8 apart, each tile `aspect` times as
// wide as high, in a fixed width (its height follows from the tiles). The
// width is fixed so that a scroll bar coming and going around the grid
// cannot change its height, and with it the need for the scroll bar.
class SoundTileGrid : public QWidget {
    Q_OBJECT
public:
    SoundTileGrid(double aspect, int width, QWidget *parent = nullptr);
    void addTile(SoundTile *tile);
    const QList<SoundTile *> &tiles() const { return m_tiles; }
    static constexpr int columns = 4;

private:
    void place();
    double m_aspect;
    QList<SoundTile *> m_tiles;
};

// The icon font's glyph for a Material icon name ("access_time"); none for
// a name it does not know.
AppIcons::Icon materialIconByName(const QString &name);
