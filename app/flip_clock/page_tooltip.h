#pragma once
// Tooltips of the clock page's controls: a light card with a tail that points
// at its button, drawn inside the page (no top-level window, so no compositor
// is needed), above the control rows.
//
// A tooltip opens and closes only through its controller: a tap outside it
// closes nothing. The control rows are made anew at every build of the page,
// so a controller never keeps its button: it knows the button's key (object
// name) and finds the button again after each build (relocate). When the
// button is gone the open tooltip closes with a log line; nothing dangles
// over a place where its button was.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

struct PageTooltipStyle {
    int leftMargin = 8;  // least distance from the host's left edge
    int margin = 8;      // ... and from its other edges
    double tailLength = 8;
    double tailWidth = 12;  // at its base
    double radius = 6;
    double elevation = 4;
    int padding = 12;  // around the content
    int fadeInMs = 150;
    int fadeOutMs = 75;
    quint32 color = 0xFFFFFFFF;

    // The tour cards.
    static PageTooltipStyle tourCard() { return {}; }
    // The install prompt: 96 from the left edge; the prompt has its own margin.
    static PageTooltipStyle installPrompt()
    {
        PageTooltipStyle s;
        s.leftMargin = 96;
        s.padding = 0;
        return s;
    }
    // The QR panel of the mobile-app button: a longer, wider tail.
    static PageTooltipStyle qrPanel()
    {
        PageTooltipStyle s;
        s.tailLength = 16;
        s.tailWidth = 32;
        s.padding = 16;
        return s;
    }
};

// The card: its content inside, the shadow and the tail around it.
class PageTooltip : public QWidget {
    Q_OBJECT
public:
    PageTooltip(QWidget *content, const PageTooltipStyle &style, QWidget *host);

    QWidget *content() const { return m_content; }
    const PageTooltipStyle &style() const { return m_style; }
    // Places the card below the button (given in the host's coordinates),
    // or above it when there is no room below, inside the host's margins.
    void placeAt(const QRect &button);
    bool opensBelow() const { return m_below; }
    // The card without its tail and shadow margin, in the tooltip's coordinates.
    QRect cardRect() const;
    // Where the tail's tip is, in the host's coordinates.
    QPoint tailTip() const;

    static constexpr int kShadowMargin = 8;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_content;
    PageTooltipStyle m_style;
    bool m_below = true;
    double m_tailX = 0;  // in the tooltip's coordinates
};

class PageTooltipController : public QObject {
    Q_OBJECT
public:
    using FindButton = std::function<QWidget *(const QString &key)>;
    using MakeContent = std::function<QWidget *()>;

    // host: the widget the tooltip is drawn in (an ancestor of the button);
    // key: the button's object name; find: looks it up after a build.
    PageTooltipController(QWidget *host, const QString &key, FindButton find, const PageTooltipStyle &style,
                          QObject *parent = nullptr);
    ~PageTooltipController() override;

    const QString &key() const { return m_key; }
    void setStyle(const PageTooltipStyle &style) { m_style = style; }

    // Opens the tooltip with new content at its button and fades it in.
    // Already open: nothing changes (the open content stays) and it answers
    // true. No button with the key: nothing opens; false.
    bool show(const MakeContent &make);
    // Fades the tooltip out and removes it; nothing when it is closed.
    void hide();
    // Open, and not closing.
    bool isOpen() const;
    PageTooltip *tooltip() const { return m_open; }
    QWidget *content() const;

    // After a build: moves the open tooltip to its button found again by key,
    // or closes it at once (logged) when the button is gone.
    void relocate();

    // Whether tooltips fade (off in tests that grab and with reduced motion).
    static bool fades();

Q_SIGNALS:
    void opened();
    void closed();

private:
    QWidget *findButton() const;
    void place(QWidget *button);
    void fade(double from, double to, int ms, std::function<void()> done);
    void dropNow();

    QPointer<QWidget> m_host;
    QString m_key;
    FindButton m_find;
    PageTooltipStyle m_style;
    QPointer<PageTooltip> m_open;
    QPointer<PageTooltip> m_closing;
    QPointer<QVariantAnimation> m_animation;
};
