#pragma once
#include <QAbstractButton>

// The buttons of a dialog's action row: Cancel (outlined, grey) and OK
// (filled accent; Danger filled red, for a deleting OK), 100 wide unless resized. Enter presses a focused one.
class DialogActionButton : public QAbstractButton {
public:
    enum Kind { Cancel, Ok, Danger };
    DialogActionButton(Kind kind, const QString &text, double fontSize, int height, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};
