#pragma once
// Choosing one colour: a grid of 24 swatches, six hex digits typed in a field,
// or a free colour from a second dialog (a saturation/value area with a hue
// slider and its own hex bar; no alpha). Each content keeps its current colour
// and the dialog's OK reads it. Colours chosen here are opaque ARGB.
#include <QWidget>
#include <functional>

class QLineEdit;
class QAbstractButton;

class ColorPickerWidget : public QWidget {
    Q_OBJECT
public:
    ColorPickerWidget(quint32 color, int columns, double spacing = 8, QWidget *parent = nullptr);

    quint32 color() const { return m_color; }
    // The swatch that carries the grid's mark (-1: none).
    int markedIndex() const { return m_marked; }
    bool isEditingHex() const { return _isEditingHex; }
    QLineEdit *hexField() const { return _hexController; }
    QAbstractButton *customButton() const { return m_custom; }
    QWidget *swatchGrid() const { return m_grid; }
    QWidget *previewCircle() const { return m_preview; }
    // The centre of a swatch in the grid's coordinates.
    QPoint swatchCentre(int index) const;

    // A tap on a swatch: the mark moves there and its colour becomes current.
    void tapSwatch(int index);
    // The custom colour dialog on the current colour.
    void _showCustomColorPicker();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setColor(quint32 color);
    void _updateHexFromColor();
    void _updateColorFromHex(const QString &text);

    quint32 m_color;
    int m_columns;
    double m_spacing;
    int m_marked = -1;
    bool _isEditingHex = false;
    QWidget *m_grid = nullptr;
    QWidget *m_preview = nullptr;
    QLineEdit *_hexController = nullptr;
    QAbstractButton *m_custom = nullptr;
};

class CustomColorPickerWidget : public QWidget {
    Q_OBJECT
public:
    explicit CustomColorPickerWidget(quint32 color, QWidget *parent = nullptr);

    quint32 color() const { return m_color; }
    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double value() const { return m_value; }
    QWidget *area() const { return m_area; }
    QWidget *hueSlider() const { return m_slider; }
    QLineEdit *hexField() const { return m_hex; }

    // Every change becomes the colour at once.
    void setHsv(double hue, double saturation, double value);

private:
    void setFromRgb(quint32 color, bool updateField);

    quint32 m_color = 0xFF000000;
    double m_hue = 0, m_saturation = 0, m_value = 0;
    QWidget *m_area = nullptr;
    QWidget *m_slider = nullptr;
    QLineEdit *m_hex = nullptr;
};

// "selectColor", 340 wide, content height as given, OK and Cancel; OK hands
// over the content's colour. Returns at once.
void showColorPicker(QWidget *context, int columns, std::function<void(quint32)> picked, quint32 color,
                     double height);
// "customColors", 340 × 340; OK hands over the chosen colour. Returns at once.
void showCustomColorPicker(QWidget *context, std::function<void(quint32)> picked, quint32 color);
