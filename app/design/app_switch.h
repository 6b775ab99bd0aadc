#pragma once
#include <QAbstractButton>

class QVariantAnimation;

// The settings look's switch: a rounded track with a round thumb that slides
// over on a toggle. Checkable; Space toggles it from the keyboard.
class AppSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit AppSwitch(bool checked = false, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {52, 32}; }
    // The track and thumb colours for the current state (disabled wins).
    QColor trackColor() const;
    QColor thumbColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void animateTo(double position);
    double m_position;
    QVariantAnimation *m_animation = nullptr;
};
