#pragma once
// The in-app web page: one address inside the current window, with a load
// time-out, an error panel with a retry button, an optional page frame with a
// title bar and a reload action, and, when a diagnostic tag is given, a
// diagnostics log file in the temporary folder, a pointer log and a page
// script that reports what happens inside the page.
//
// Its users are the touch and TV pages only (the consent pages and the TV's
// WeChat sign-in); the desktop never makes one. The browser engine comes
// from the web view library (web/web_engine.h), loaded on first use.
//
// Only http and https are shown: another scheme, first or navigated to,
// shows the error panel; and only pages of our own hosts (WebViewHosts). A
// navigation is answered at once: the host check first, then onNavigation
// (true: handled here, not loaded).
#include <QFile>
#include <QFuture>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class PageFrame;
class QLabel;
class QPushButton;
class QStackedLayout;
class WebEngineController;
class _MyWebViewState;

class MyWebView : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString url;
        std::optional<QString> title;
        bool showAppBar = false;
        std::function<bool(const QString &url)> onNavigation;
        std::optional<QString> diagnosticTag;  // diagnostics on when present and not blank
        bool showTimeoutError = false;
        int loadTimeoutMs = 15000;
    };

    explicit MyWebView(Params params, QWidget *parent = nullptr);
    ~MyWebView() override;  // dispose

    const Params params;
    _MyWebViewState *state() const { return m_state; }

private:
    _MyWebViewState *m_state;
};

class _MyWebViewState : public QObject {
    Q_OBJECT
public:
    explicit _MyWebViewState(MyWebView *view);
    ~_MyWebViewState() override;

    WebEngineController *_controller = nullptr;  // owned by its widget
    bool _loading = true;
    bool _hasError = false;
    QString _errorMessage;
    QString _title;
    bool _disposed = false;
    std::unique_ptr<QFile> _logFile;

    bool diagnosticsOn() const;
    // The log file's path, or empty when diagnostics are off.
    QString _diagnosticLogPath() const;
    static QString sanitizedTag(const QString &tag);
    // "<ISO local time> [<tag>] <message>".
    static QString logLine(const QString &tag, const QString &message, qint64 nowMicros);
    // "x,y" with one decimal each.
    static QString _formatOffset(const QPointF &offset);

    void initState();
    void _resetDiagnosticLog();
    void _log(const QString &message);
    void _startLoadTimeout(const QString &reason);
    void _safeReload();
    void dispose();
    void build();  // brings the widgets up to date with the fields

    // The page script while diagnostics are on (group "tavlen-webview-diagnostics").
    static QString _diagnosticUserScript();
    static constexpr const char *diagnosticScriptName = "tavlen-webview-diagnostics";
    // Console lines logged per page; a page cannot fill the log.
    static constexpr int consoleLinesPerPage = 200;
    // Asked before each navigation: false when it is not loaded here (refused
    // and logged, or handed to the browser).
    bool allowNavigation(const QUrl &url, bool mainFrame, bool userInitiated);

    // Widgets (tests look at them).
    QWidget *errorPanel() const { return m_errorPanel; }
    QLabel *errorMessageLabel() const { return m_errorMessage; }
    QPushButton *retryButton() const { return m_retry; }
    QWidget *progressIndicator() const { return m_spinner; }
    PageFrame *frame() const { return m_frame; }
    int timeoutGeneration() const { return m_timeoutGeneration; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeController();
    void onLoadFinished(bool ok);
    void showSchemeError(const QUrl &url);
    void _logPointer(const char *name, QEvent *event);

    MyWebView *m_view;
    PageFrame *m_frame = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_engineHolder = nullptr;
    QWidget *m_errorPanel = nullptr;
    QLabel *m_errorMessage = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_spinner = nullptr;
    int m_timeoutGeneration = 0;
    int m_consoleLines = 0;
    bool m_pointerFilter = false;
};

// Where the web view goes. Its pages come from our own hosts only: the
// product site, the API server, the advertising kits' policy pages (the
// consent pages) and the WeChat sign-in page, over https (plain http only to
// this machine, for the tests). A link the user follows to another site
// opens in the system's browser; every other way elsewhere (a script, a
// redirect, a frame, a window opened by script, another scheme) is refused
// and logged.
namespace WebViewHosts {
enum class Verdict { show, openOutside, refuse };
QStringList allowed();
Verdict check(const QUrl &url, bool mainFrame, bool userInitiated);
// Tests add the hosts of their stand-in pages; reset with the rest.
void addForTests(const QString &host);
void resetForTests();
}  // namespace WebViewHosts

// Pushes a web page with a title bar as a page route over context's window
// (the consent pages' policy pages): 15 s load time-out, no error panel on a
// time-out, no diagnostics. Completes when the page has been left.
QFuture<QVariant> showPolicyWebPage(QWidget *context, const QString &url, const QString &title);
