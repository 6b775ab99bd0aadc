#pragma once
// Enter (and the keypad's Enter) presses the focused button as Space does, in
// every window of the program: Qt's own buttons answer Space only, and a
// keyboard user expects both. One filter on the application, installed once.
#include <QObject>

class EnterPressesButtons : public QObject {
public:
    // Idempotent; does nothing before the application object exists.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
