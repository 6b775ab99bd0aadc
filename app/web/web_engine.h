#pragma once
// The embedded browser behind the in-app web view (web_view.h). It lives in
// a library of its own (libtavlen_webview, Qt WebEngine) that is loaded the
// first time a web page is shown, so the program's start never loads the
// browser engine. The library implements WebEngineController and exports
// one C function that makes it; both sides are built by the same build.
//
// A build or machine without the library (the Windows program, a system
// without Qt WebEngine) gets no controller: the web view shows its error
// panel.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

struct WebEngineSettings {
    QUrl initialUrl;
    bool javaScript = true;
    bool scriptWindows = false;        // pages may open windows by script
    bool interceptNavigation = false;  // onNavigation is asked before each main-frame navigation
    QString userScriptName;            // empty: no page script
    QString userScript;                // injected at document start, main frame, the page's own world

    // Answers at once: true when the navigation was handled and is not loaded.
    std::function<bool(const QUrl &url)> onNavigation;
    std::function<bool(const QUrl &url, bool mainFrame, bool userInitiated)> allowNavigation;
    // A navigation to a scheme other than http and https, refused.
    std::function<void(const QUrl &url)> onRefusedScheme;
    std::function<void()> onLoadStarted;
    std::function<void(bool ok)> onLoadFinished;
    std::function<void(const QString &message)> onConsoleMessage;
};

class WebEngineController {
public:
    virtual ~WebEngineController() = default;
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    // False when the page's native side is missing (nothing was reloaded).
    virtual bool reload() = 0;
    virtual QUrl url() const = 0;
    // Runs a script in the page; the result text goes to done (may be empty).
    virtual void runScript(const QString &script, std::function<void(const QString &result)> done) = 0;
};

// The library's one export.
using WebEngineFactory = WebEngineController *(*)(const WebEngineSettings *settings, QWidget *parent);
inline constexpr const char kWebEngineFactorySymbol[] = "tavlenCreateWebEngineView";

namespace WebEngineLoader {

// Loads the library on first use; nullptr (and why, in error) when there is none.
WebEngineController *create(const WebEngineSettings &settings, QWidget *parent, QString *error = nullptr);
// Whether the library has been loaded in this process.
bool loaded();
// Tests of the web view without a browser engine.
using Factory = std::function<WebEngineController *(const WebEngineSettings &settings, QWidget *parent)>;
void setFactoryForTests(Factory factory);  // empty: the library

}  // namespace WebEngineLoader
