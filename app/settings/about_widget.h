#pragma once
// The about page: the version with what the update check found, a manual
// check, and the product site's pages, which open in the system's browser.
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

class AboutWidget : public QWidget {
    Q_OBJECT
public:
    explicit AboutWidget(QWidget *parent = nullptr);

    QAbstractButton *versionRow() const { return m_versionRow; }
    QLabel *versionText() const { return m_versionText; }
    // The link rows by key: "homepage", "faq", "agreement", "privacy".
    QAbstractButton *linkRow(const QString &key) const;

    // The version row's text for what the update check found: the new
    // version when there is one, else "v<current> latest" (just "latest"
    // while the current version is not known). Without an answered check
    // (none yet, still running, or failed) it claims nothing: "v<current>".
    static QString versionRowText(int type, const QString &newVersion, const QString &currentVersion, bool checked);
    // The site's page: the base address, then the path ("" for the home page).
    static QString pageAddress(const QString &path);

    // A tap on the version row: a check (made once per process), then a
    // tip or the update dialog.
    void checkForUpdate();

private:
    QAbstractButton *m_versionRow = nullptr;
    QLabel *m_versionText = nullptr;
};

// The touch layout's full page with a title bar around AboutWidget (the
// desktop opens the dialog below instead).
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget *parent = nullptr);
    AboutWidget *content() const { return m_content; }

private:
    AboutWidget *m_content;
};

// The about dialog (340 × 420, "About", a back button, nothing else); only
// the back button closes it.
void showAboutPage(QWidget *context);
