#pragma once
// Where a line edit draws its placeholder or its text: the pixels that differ
// between the field grabbed as it is and grabbed empty, without a hint. The
// cursor is kept from blinking between the two grabs.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QRect>

namespace TestSupport {

inline QRect lineEditInk(QLineEdit *edit)
{
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const QString hint = edit->placeholderText();
    const QString text = edit->text();
    const QImage with = edit->grab().toImage();
    edit->setPlaceholderText(QString());
    edit->setText(QString());
    const QImage without = edit->grab().toImage();
    edit->setText(text);
    edit->setPlaceholderText(hint);
    QApplication::setCursorFlashTime(flash);
    const int ratio = std::max(1, int(with.devicePixelRatio()));
    QRect ink;
    for (int y = 0; y < with.height() && y < without.height(); ++y)
        for (int x = 0; x < with.width() && x < without.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x / ratio, y / ratio, 1, 1);
    return ink;
}

// True when what the field shows lies nearer its right edge than its left.
inline bool lineEditInkAtTheRight(QLineEdit *edit)
{
    const QRect ink = lineEditInk(edit);
    return !ink.isEmpty() && edit->width() - 1 - ink.right() < ink.left();
}

}  // namespace TestSupport
