#pragma once
#include "design/app_icons.h"

#include <QAbstractButton>
#include <QFuture>
#include <QMargins>
#include <QWidget>
#include <functional>

class ElidedLabel;

// A circular 48 x 48 header button with a 24 icon; its tooltip shows on hover.
class DesktopDialogIconButton : public QAbstractButton {
    Q_OBJECT
public:
    DesktopDialogIconButton(AppIcons::Icon icon, const QString &tooltip, std::function<void()> onPressed = {},
                            QWidget *parent = nullptr);
    // The icon's size (24 unless set).
    void setIconSize(double size);

    AppIcons::Icon icon() const { return m_icon; }
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    AppIcons::Icon m_icon;
    double m_iconSize = 24;
};

// The dialogs' close button (x, tooltip "close"). When not visible it is an
// empty 48 x 48 square that keeps the space and takes no input.
class DesktopDialogCloseButton : public DesktopDialogIconButton {
    Q_OBJECT
public:
    explicit DesktopDialogCloseButton(std::function<void()> onPressed = {}, bool visible = true,
                                      QWidget *parent = nullptr);
    bool isMarkVisible() const { return m_markVisible; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_markVisible;
};

// The surface of a dialog laid out by its own screen: a header (optional
// icon tile, title, optional subtitle, header actions, close button) above
// the content. The caller puts it into a modal layer of the size it wants.
class DesktopDialogFrame : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString subtitle;                      // empty = none
        AppIcons::Icon icon = AppIcons::none;  // none = no icon tile
        QList<QWidget *> headerActions;        // between the title and the close button
        bool centerTitle = false;
        bool expandContent = false;
        QMargins contentPadding;
        // Replaces the close path: runs, and decides itself whether and how the dialog closes.
        std::function<QFuture<void>()> onClose;
    };

    DesktopDialogFrame(QWidget *content, Options options, QWidget *parent = nullptr);

    int headerHeight() const;
    QWidget *content() const { return m_content; }
    DesktopDialogCloseButton *closeButton() const { return m_close; }
    ElidedLabel *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void closePressed();

    Options m_options;
    QWidget *m_content;
    QWidget *m_header = nullptr;
    ElidedLabel *m_title = nullptr;
    DesktopDialogCloseButton *m_close = nullptr;
};
