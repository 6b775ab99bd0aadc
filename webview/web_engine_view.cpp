// The browser engine of the in-app web view: a QWebEngineView in a private,
// off-the-record profile (no cookies or cache on disk), answering navigations
// at once through the settings' callbacks. Only http and https are loaded,
// and every navigation of every frame, redirects and windows opened by
// script included, is put to the program's host check first.
#include "web/web_engine.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

bool webScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, const WebEngineSettings &settings, QObject *parent)
        : QWebEnginePage(profile, parent), m_settings(settings)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!webScheme(url)) {
            if (isMainFrame && m_settings.onRefusedScheme)
                m_settings.onRefusedScheme(url);
            return false;
        }
        if (m_settings.allowNavigation && !m_settings.allowNavigation(url, isMainFrame, type == NavigationTypeLinkClicked))
            return false;
        if (isMainFrame && m_settings.interceptNavigation && m_settings.onNavigation && m_settings.onNavigation(url))
            return false;  // handled by the program, not loaded
        return true;
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        return nullptr;  // windows are answered in newWindowRequested
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int line,
                                  const QString &source) override
    {
        if (m_settings.onConsoleMessage)
            m_settings.onConsoleMessage(message + QStringLiteral(" (") + source + QLatin1Char(':') + QString::number(line)
                                        + QLatin1Char(')'));
    }

private:
    const WebEngineSettings &m_settings;
};

class View : public QWebEngineView, public WebEngineController {
public:
    View(const WebEngineSettings &settings, QWidget *parent) : QWebEngineView(parent), m_settings(settings)
    {
        setObjectName(QStringLiteral("webEngineView"));
        m_profile = new QWebEngineProfile(this);  // off the record
        auto *page = new Page(m_profile, m_settings, this);
        QWebEngineSettings *s = page->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, m_settings.javaScript);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, m_settings.scriptWindows);
        if (!m_settings.userScript.isEmpty()) {
            QWebEngineScript script;
            script.setName(m_settings.userScriptName);
            script.setSourceCode(m_settings.userScript);
            script.setInjectionPoint(QWebEngineScript::DocumentCreation);
            script.setWorldId(QWebEngineScript::MainWorld);
            script.setRunsOnSubFrames(false);
            page->scripts().insert(script);
        }
        setPage(page);
        // A window the page asks for: its address goes through the host check
        // (a user's link elsewhere opens in the browser); one of ours stays in
        // this view while script windows are allowed. Nothing else opens.
        connect(page, &QWebEnginePage::newWindowRequested, this, [this, page](QWebEngineNewWindowRequest &request) {
            const QUrl url = request.requestedUrl();
            if (!webScheme(url)) {
                if (m_settings.onRefusedScheme)
                    m_settings.onRefusedScheme(url);
                return;
            }
            const bool allowed = !m_settings.allowNavigation ||
                                 m_settings.allowNavigation(url, true, request.isUserInitiated());
            if (allowed && m_settings.scriptWindows)
                page->load(url);
        });
        connect(page, &QWebEnginePage::loadStarted, this, [this] {
            if (m_settings.onLoadStarted)
                m_settings.onLoadStarted();
        });
        connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (m_settings.onLoadFinished)
                m_settings.onLoadFinished(ok);
        });
        if (webScheme(m_settings.initialUrl))
            QWebEngineView::load(m_settings.initialUrl);
        else if (m_settings.onRefusedScheme)
            m_settings.onRefusedScheme(m_settings.initialUrl);
    }

    ~View() override
    {
        // The page goes before its profile.
        delete page();
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override
    {
        if (webScheme(url))
            QWebEngineView::load(url);
        else if (m_settings.onRefusedScheme)
            m_settings.onRefusedScheme(url);
    }
    bool reload() override
    {
        if (!page())
            return false;
        QWebEngineView::reload();
        return true;
    }
    QUrl url() const override { return QWebEngineView::url(); }
    void runScript(const QString &script, std::function<void(const QString &)> done) override
    {
        page()->runJavaScript(script, [done](const QVariant &result) {
            if (done)
                done(result.toString());
        });
    }

private:
    const WebEngineSettings m_settings;
    QWebEngineProfile *m_profile = nullptr;
};

}  // namespace

extern "C" Q_DECL_EXPORT WebEngineController *tavlenCreateWebEngineView(const WebEngineSettings *settings,
                                                                         QWidget *parent)
{
    return new View(*settings, parent);
}
