#pragma once
#include <QAbstractButton>
#include <QVariantAnimation>

// An on/off switch in the settings look: a rounded track and a round thumb
// that slides to the right when on.
class ThemedSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ThemedSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    double thumbPosition() const { return m_position; }  // 0 off .. 1 on

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
    void checkStateSet() override;
    bool hitButton(const QPoint &) const override { return true; }

private:
    void animateTo(double target);
    double m_position = 0;
    QVariantAnimation m_animation;
};
