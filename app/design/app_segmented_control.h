#pragma once
#include "design/app_icons.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

// How a segmented control looks: a compact joined row inside a settings
// section, the same larger for switching pages or modes, or separate pills.
enum class AppSelectionRole { setting, navigation, category };

// One choice among a few. The control keeps no selection of its own: its
// owner sets the flags, and pressing a segment that is not selected already
// calls the press operation with its index. Without a press operation every
// segment is disabled. Tab reaches the segments, the arrow keys move between
// them and Space or Enter presses one.
class AppSegmentedControl : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QStringList segments;
        QList<bool> selected;  // one flag per segment
        std::function<void(int)> onPressed;
        double minSegmentWidth = 44;
        double segmentPadding = 12;  // left and right of each text (setting and navigation)
        // Segments keep minSegmentWidth and cut a longer label with an ellipsis.
        bool elideLabels = false;
        // With elideLabels: the lines a label may wrap onto (the last one cut
        // with an ellipsis) and its text size, 0 for the look's own.
        int labelLines = 1;
        double labelPixelSize = 0;
        // An icon before each label (setting and navigation looks), one per
        // segment, AppIcons::none for none. A segment with an icon holds its
        // content as a child (icon, 6 px, a label that may wrap) centred
        // between the paddings: segmentContent and segmentLabel name it.
        QList<AppIcons::Icon> icons;
        double iconSize = 18;
        AppSelectionRole role = AppSelectionRole::setting;
    };

    explicit AppSegmentedControl(Options options, QWidget *parent = nullptr);

    void setSelected(const QList<bool> &selected);
    void setOnPressed(std::function<void(int)> onPressed);
    const Options &options() const { return m_options; }
    int count() const { return int(m_buttons.size()); }
    QAbstractButton *segment(int index) const { return m_buttons.value(index); }
    // The content of a segment with an icon (nullptr without one).
    QWidget *segmentContent(int index) const;
    QLabel *segmentLabel(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // A press that reached the press operation.
    void segmentPressed(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SegmentButton;
    void pressed(int index);
    void moveFocus(int from, int step);
    void applyState();
    void showSelected();

    Options m_options;
    QScrollArea *m_scroll;
    QWidget *m_strip;
    QList<QAbstractButton *> m_buttons;
    // A press on the row that may become a sideways drag.
    bool m_pressed = false;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_pressScroll = 0;
};
