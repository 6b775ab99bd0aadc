#pragma once
// Small pieces shared by the skin dialog's screens: text labels, cards and
// dividers in the settings look, and a widget that runs an action when
// clicked or pressed with Space or Enter.
#include <QFont>
#include <QWidget>
#include <QtGlobal>
#include <functional>

class QLabel;
class QVariantAnimation;

namespace SkinWidgets {

QLabel *label(const QString &text, QWidget *parent, int pixelSize = 14, int weight = QFont::Normal,
              quint32 colour = 0xFF202B3C);
QWidget *card(QWidget *parent);     // role "card"
QWidget *divider(QWidget *parent);  // role "divider", 1 px high

}  // namespace SkinWidgets

// Runs onTap on a left click released inside it, or Space or Enter.
class SkinTapTarget : public QWidget {
public:
    explicit SkinTapTarget(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onTap;
};

// A tile's selected look coming or going: an amount from 0 (not selected) to
// 1 that runs over durationMs with an ease-out curve, repainting the owner on
// each step. No animation (and no timer) while motion is off or at rest.
class SelectionFade {
public:
    SelectionFade(QWidget *owner, int durationMs, bool selected);
    SelectionFade(const SelectionFade &) = delete;
    SelectionFade &operator=(const SelectionFade &) = delete;

    // Runs from where the look is now to the new state.
    void setSelected(bool selected);
    // Starts over from the other state (a tile made anew for a changed choice).
    void animateFrom(bool wasSelected);
    double amount() const { return m_amount; }
    bool running() const;
    QVariantAnimation *animation() const { return m_animation; }

private:
    void runTo(double target);

    QWidget *m_owner;
    QVariantAnimation *m_animation;
    double m_amount;
};
