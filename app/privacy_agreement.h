#pragma once
// The first-run privacy consent page of the touch layout and the TV platform
// (the main window's home page there until consent is current; the desktop
// never shows it). It names the terms and the privacy policy (shown in the
// in-app web view), explains the advertising kits and links to their
// disclosure list, and offers decline (the process ends with 0) and agree:
// onContinue stores the consent first, then starts the online services in
// their fixed order and puts the root app (now with the clock page) in the
// page's place.
#include <QFuture>
#include <QPointer>
#include <QWidget>

class QPushButton;

class PrivacyAgreementPage : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyAgreementPage(QWidget *parent = nullptr);

    QPushButton *const _declineFocusNode;
    QPushButton *const _agreeFocusNode;

    // Agree: run by the agree button and the agree keys. The future ends when
    // every step has run.
    QFuture<void> onContinue(QWidget *context);
    // Decline: "不同意" to the console, then the process ends with 0.
    void onDecline();

    // The terms and privacy pages on the product's web site.
    static QString termsUrl(bool chinese);
    static QString privacyUrl(bool chinese);
    // The paragraph with the two links, as rich text (hrefs "terms" and "privacy").
    static QString linkParagraph(bool chinese, const QString &line2, const QString &agreement, const QString &and_,
                                 const QString &privacy, const QString &line3);
    // Tests point the web site at the loopback server; empty: the build's.
    static void setSiteBaseForTests(const QString &base);

    static constexpr quint32 accent = 0xFF2374D9;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openLink(const QString &which);
    bool m_focusedOnce = false;
};
