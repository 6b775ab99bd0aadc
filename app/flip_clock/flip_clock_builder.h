#pragma once
#include "flip_clock/card_painting.h"
#include "flip_clock/flip_widget.h"
#include "flip_clock/land_then_bounce_curve.h"

#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class DigitFlipWidget;

// The gap between the clock's parts (hours, minutes, seconds) in design
// units. The clock page sets it when it starts (6 in the desktop widget,
// else the digit spacing setting).
inline double clockSeparatorSpacing = 40;

// Everything that shapes one part's cards.
struct FlipClockStyle {
    double fontSize = 170;
    double digitWidth = 100;  // one digit cell; a card is two cells wide
    double digitHeight = 180;  // the card without the hinge
    FlipDirection flipDirection = FlipDirection::down;
    FlipCurve flipCurve = FlipCurve::landThenBounce();
    quint32 digitColor = 0xFFFFFFFF;
    QList<TextShadow> digitShadows;
    quint32 panelColor = 0xFF1C1C1E;
    double panelBorderRadius = 16;
    double hingeWidth = 2;
    double hingeLength = 100;
    std::optional<quint32> hingeColor;
    double digitTextScale = 1;
    bool enableTexture = false;
    double scale = 1;  // logical pixels per design unit
};

// Per-digit horizontal placement: advance widths and ink centres in
// thousandths of the font size. A digit is moved by (advance / 2 - ink
// centre) so that its ink, not its advance box, is centred.
struct DigitMetrics {
    std::array<double, 10> advance{};
    std::array<double, 10> inkCentre{};
    double correction(int digit, double fontSize) const;
};
// The reference table of the "D-DINCondensed-Bold" face.
const DigitMetrics &dinDigitMetrics();
// The same measured from the bundled digit face (what the cards use).
const DigitMetrics &bundledDigitMetrics();

// One part of the clock as the display sees it: the widget, how to give it a
// value, and where the card box lies inside the widget (it has room around
// the card for shadows and flaps).
struct PartDisplay {
    QWidget *widget = nullptr;
    std::function<void(int)> push;
    QPoint cardOrigin;
    FlipWidget *flipWidget = nullptr;  // single-card mode
    DigitFlipWidget *tens = nullptr;  // independent-digit mode
    DigitFlipWidget *units = nullptr;
};

// Makes the cards of the flip clock: faces, glyph placement, card colour or
// texture, depth shadow, the see-through hinge, independent digits.
class FlipClockBuilder {
public:
    explicit FlipClockBuilder(FlipClockStyle style);
    const FlipClockStyle &style() const { return m_style; }

    // style 0: an hour card (below 10 one centred digit), 1: a two-digit
    // card, anything else: nothing (a null widget).
    PartDisplay buildSingleDisplay(std::optional<int> initialValue, int style, QWidget *parent) const;
    PartDisplay buildIndependentDigitsDisplay(int initialValue, bool padTens, QWidget *parent) const;

    // Faces, in design units.
    void paintPanel(QPainter &p, const QRectF &rect) const;
    void paintAlignedDigit(QPainter &p, const QRectF &box, std::optional<int> digit) const;
    void paintDigitHalfContent(QPainter &p, const QRectF &cell, std::optional<int> digit, bool tensSide) const;
    void paintTwoDigitFace(QPainter &p, const QSizeF &face, std::optional<int> value) const;
    void paintHourFace(QPainter &p, const QSizeF &face, std::optional<int> value) const;

    std::optional<BoxShadow> materialDepthDecoration() const;
    bool cutsHinge() const;  // no visible hinge colour on a card that folds up or down
    double overflowMargin() const;  // design units around a card for flaps and shadow

    static quint32 tonedPanelColor(quint32 base, quint32 overlay);
    static int tensDigit(int value, bool padTens);  // -1: blank
    static int unitsDigit(int value);

private:
    FlipClockStyle m_style;
};

// A fixed card with two independently flipping digits on it.
class IndependentDigitsCard : public QWidget {
    Q_OBJECT
public:
    IndependentDigitsCard(const FlipClockBuilder &builder, int initialValue, bool padTens, QWidget *parent);
    void pushValue(int value);
    DigitFlipWidget *tens() const { return m_tens; }
    DigitFlipWidget *units() const { return m_units; }
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildCache();
    FlipClockBuilder m_builder;
    bool m_padTens;
    DigitFlipWidget *m_tens;
    DigitFlipWidget *m_units;
    OpaqueSplitImage m_card;  // shadow and card, drawn once
    OpaqueCover *m_cover = nullptr;  // the card's opaque bands
    QPointF m_cardOffset;
    qreal m_cacheDpr = 0;
    int m_margin = 0;
    int m_half = 0;
    int m_hinge = 0;
};
