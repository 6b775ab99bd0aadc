#pragma once
// A text button in the two looks the dialogs use besides their action row:
// raised (accent fill, white label, a soft shadow) and outlined (thin accent
// border, accent label). Enter and Space press it when it has the focus.
#include <QAbstractButton>
#include <QColor>

class TextButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Look { raised, outlined };

    TextButton(const QString &text, Look look, double fontSize = 14, QWidget *parent = nullptr);

    Look look() const { return m_look; }
    // An outlined button's text in this colour instead of the accent (a
    // quieter, grey button).
    void setTextColor(const QColor &color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Look m_look;
    QColor m_textColor;  // invalid: the accent
};
