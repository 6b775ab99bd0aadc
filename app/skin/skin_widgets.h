#pragma once
// Small pieces shared by the skin dialog's screens: text labels, cards and
// dividers in the settings look, and a widget that runs an action when
// clicked or pressed with Space or Enter.
#include <QFont>
#include <QWidget>
#include <QtGlobal>
#include <functional>

class QLabel;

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
