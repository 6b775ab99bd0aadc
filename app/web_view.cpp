#include "web_view.h"

#include "design/app_icons.h"
#include "design/desktop_dialog_frame.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/timers.h"
#include "settings/iso_date_time.h"
#include "utils/loopback_host.h"
#include "build_config.h"
#include "process/logger.h"
#include "user/account_form.h"
#include "user/api_client.h"
#include "utils/page_route.h"
#include "utils/utils.h"
#include "web/web_engine.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr AppIcons::Icon kRefresh = 0xe5d5;

const S &texts(const QWidget *context)
{
    const S *s = context ? S::maybeOf(context) : nullptr;
    return s ? *s : S::current();
}

bool shownScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

// --- MyWebView ---------------------------------------------------------------

MyWebView::MyWebView(Params p, QWidget *parent) : QWidget(parent), params(std::move(p))
{
    setObjectName(QStringLiteral("myWebView"));
    m_state = new _MyWebViewState(this);
    m_state->initState();
}

MyWebView::~MyWebView() { m_state->dispose(); }

// --- _MyWebViewState ---------------------------------------------------------

_MyWebViewState::_MyWebViewState(MyWebView *view) : QObject(view), m_view(view) {}

_MyWebViewState::~_MyWebViewState()
{
    if (m_pointerFilter)
        qApp->removeEventFilter(this);
}

bool _MyWebViewState::diagnosticsOn() const
{
    return m_view->params.diagnosticTag && !m_view->params.diagnosticTag->trimmed().isEmpty();
}

QString _MyWebViewState::sanitizedTag(const QString &tag)
{
    QString out;
    out.reserve(tag.size());
    for (const QChar c : tag) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'
                          || u == '.' || u == '-';
        out += keep ? c : QLatin1Char('_');
    }
    return out;
}

QString _MyWebViewState::_diagnosticLogPath() const
{
    if (!diagnosticsOn())
        return {};
    // Not trimmed: surrounding blanks become "_". Every character outside the
    // kept set is replaced, so the name cannot leave the temporary folder.
    return Folders::temp() + QStringLiteral("/tavlen_") + sanitizedTag(*m_view->params.diagnosticTag)
           + QStringLiteral("_webview.log");
}

QString _MyWebViewState::logLine(const QString &tag, const QString &message, qint64 nowMicros)
{
    return toIsoTextMicros(nowMicros) + QStringLiteral(" [") + tag + QStringLiteral("] ") + message;
}

QString _MyWebViewState::_formatOffset(const QPointF &offset)
{
    return QString::number(offset.x(), 'f', 1) + QLatin1Char(',') + QString::number(offset.y(), 'f', 1);
}

void _MyWebViewState::initState()
{
    _title = m_view->params.title.value_or(QString());
    _resetDiagnosticLog();
    _log(QStringLiteral("init url=") + m_view->params.url);
    build();
    _startLoadTimeout(QStringLiteral("initial"));
}

void _MyWebViewState::_resetDiagnosticLog()
{
    if (!diagnosticsOn())
        return;
    auto file = std::make_unique<QFile>(_diagnosticLogPath());
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug().noquote() << "web view: the diagnostics log cannot be written; debug output only";
        return;
    }
    const QString header = QStringLiteral("--- ") + toIsoTextMicros(Clock::nowMicros()) + QLatin1Char(' ')
                           + *m_view->params.diagnosticTag + QStringLiteral(" ---\n");
    if (file->write(header.toUtf8()) < 0 || !file->flush()) {
        qDebug().noquote() << "web view: the diagnostics log cannot be written; debug output only";
        return;
    }
    // From here on every line is appended: the WeChat dialog writes to the same file.
    file->close();
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qDebug().noquote() << "web view: the diagnostics log cannot be written; debug output only";
        return;
    }
    _logFile = std::move(file);
}

void _MyWebViewState::_log(const QString &message)
{
    if (!diagnosticsOn())
        return;
    const QString line = logLine(*m_view->params.diagnosticTag, message, Clock::nowMicros());
    qDebug().noquote() << line;
    if (_logFile) {
        // A failed append is ignored.
        _logFile->write((line + QLatin1Char('\n')).toUtf8());
        _logFile->flush();
    }
}

void _MyWebViewState::_startLoadTimeout(const QString &reason)
{
    // Each start replaces the one before: only the newest generation acts.
    const int generation = ++m_timeoutGeneration;
    const int timeoutMs = m_view->params.loadTimeoutMs;
    _log(QStringLiteral("start timeout reason=") + reason + QStringLiteral(" seconds=") + QString::number(timeoutMs / 1000));
    QPointer<_MyWebViewState> self(this);
    Timers::singleShot(timeoutMs, this, [self, generation, reason] {
        if (!self || generation != self->m_timeoutGeneration || self->_disposed || !self->_loading)
            return;
        QString current;
        if (self->_controller)
            current = self->_controller->url().toString();
        const QString logPath = self->_diagnosticLogPath();
        self->_log(QStringLiteral("timeout reason=") + reason + QStringLiteral(" currentUrl=") + current);
        self->_loading = false;
        if (self->m_view->params.showTimeoutError) {
            self->_hasError = true;
            self->_errorMessage = QStringLiteral("WebView 加载超时");
            if (!logPath.isEmpty())
                self->_errorMessage += QStringLiteral("\n日志: ") + logPath;
        }
        self->build();
    });
}

void _MyWebViewState::_safeReload()
{
    if (_disposed)
        return;
    _log(QStringLiteral("reload requested"));
    _loading = true;
    _hasError = false;
    _errorMessage.clear();
    build();
    _startLoadTimeout(QStringLiteral("reload"));
    if (!_controller) {
        _log(QStringLiteral("reload fallback: controller is null"));
        return;
    }
    if (_controller->reload())
        return;
    // The page's native side is gone: load what it showed, or the first address.
    const QUrl current = _controller->url();
    _log(QStringLiteral("reload fallback: the page has no native view; loading ")
         + (current.isEmpty() ? QStringLiteral("url") : QStringLiteral("the current address")));
    _controller->load(current.isEmpty() ? QUrl(m_view->params.url) : current);
}

void _MyWebViewState::dispose()
{
    if (_disposed)
        return;
    _log(QStringLiteral("dispose"));
    _disposed = true;
    ++m_timeoutGeneration;  // the running time-out can no longer act
    _controller = nullptr;  // its widget goes with the page
    if (m_pointerFilter) {
        qApp->removeEventFilter(this);
        m_pointerFilter = false;
    }
}

bool _MyWebViewState::allowNavigation(const QUrl &url, bool mainFrame, bool userInitiated)
{
    switch (WebViewHosts::check(url, mainFrame, userInitiated)) {
    case WebViewHosts::Verdict::show:
        return true;
    case WebViewHosts::Verdict::openOutside:
        _log(QStringLiteral("opened in the browser url=") + url.toString());
        logInfo(QStringLiteral("web view: a link to another site opens in the browser"));
        Utils::start("open", url.toString(QUrl::FullyEncoded), {}, 1);
        return false;
    case WebViewHosts::Verdict::refuse:
        break;
    }
    _log(QStringLiteral("refused ") + (mainFrame ? QStringLiteral("navigation") : QStringLiteral("sub-frame"))
         + QStringLiteral(" url=") + url.toString());
    logInfo(QStringLiteral("web view: refused a page of another site: ") + url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
    return false;
}

void _MyWebViewState::makeController()
{
    const QUrl url(m_view->params.url);
    if (!shownScheme(url)) {
        showSchemeError(url);
        return;
    }
    if (!allowNavigation(url, true, false)) {
        _loading = false;
        _hasError = true;
        _errorMessage = QStringLiteral("Only pages of this program's own sites are shown");
        return;
    }
    WebEngineSettings settings;
    settings.initialUrl = url;
    settings.javaScript = true;
    settings.scriptWindows = diagnosticsOn();
    settings.interceptNavigation = bool(m_view->params.onNavigation);
    if (diagnosticsOn()) {
        settings.userScriptName = QString::fromLatin1(diagnosticScriptName);
        settings.userScript = _diagnosticUserScript();
    }
    QPointer<_MyWebViewState> self(this);
    if (m_view->params.onNavigation) {
        settings.onNavigation = [self](const QUrl &target) {
            return self && !self->_disposed && self->m_view->params.onNavigation(target.toString());
        };
    }
    settings.allowNavigation = [self](const QUrl &target, bool mainFrame, bool userInitiated) {
        return self && !self->_disposed && self->allowNavigation(target, mainFrame, userInitiated);
    };
    settings.onRefusedScheme = [self](const QUrl &target) {
        if (self && !self->_disposed)
            self->showSchemeError(target);
    };
    settings.onLoadStarted = [self] {
        if (self && !self->_disposed) {
            self->m_consoleLines = 0;  // a new page may write again
            self->_log(QStringLiteral("load started"));
        }
    };
    settings.onLoadFinished = [self](bool ok) {
        if (self && !self->_disposed)
            self->onLoadFinished(ok);
    };
    settings.onConsoleMessage = [self](const QString &message) {
        if (!self || self->_disposed)
            return;
        // A page cannot fill the log: so many lines per page, then one note.
        const int n = self->m_consoleLines++;
        if (n < consoleLinesPerPage)
            self->_log(QStringLiteral("console ") + message.left(2000));
        else if (n == consoleLinesPerPage)
            self->_log(QStringLiteral("console: further lines of this page are left out"));
    };
    QString error;
    _controller = WebEngineLoader::create(settings, m_engineHolder, &error);
    if (!_controller) {
        _log(QStringLiteral("no web view: ") + error);
        _loading = false;
        _hasError = true;
        _errorMessage = error;
        return;
    }
    m_engineHolder->layout()->addWidget(_controller->widget());
    QObject::connect(_controller->widget(), &QObject::destroyed, this, [self] {
        if (self)
            self->_controller = nullptr;
    });
}

void _MyWebViewState::onLoadFinished(bool ok)
{
    _log(QStringLiteral("load finished ok=") + (ok ? QStringLiteral("true") : QStringLiteral("false")));
    // A failed load (also one the navigation callback took over) only ends
    // the loading indicator; the time-out's error panel is for pages that never come.
    _loading = false;
    build();
}

void _MyWebViewState::showSchemeError(const QUrl &url)
{
    _log(QStringLiteral("refused scheme url=") + url.toString());
    _loading = false;
    _hasError = true;
    _errorMessage = QStringLiteral("Only http and https addresses are shown");
    build();
}

void _MyWebViewState::build()
{
    if (!m_stack) {
        const S &s = texts(m_view);
        auto *layers = new QWidget;
        layers->setObjectName(QStringLiteral("webViewLayers"));
        auto *grid = new QGridLayout(layers);
        grid->setContentsMargins(0, 0, 0, 0);
        auto *base = new QWidget;
        m_stack = new QStackedLayout(base);
        m_engineHolder = new QWidget;
        m_engineHolder->setObjectName(QStringLiteral("webEngineHolder"));
        auto *holderLayout = new QVBoxLayout(m_engineHolder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(m_engineHolder);

        m_errorPanel = new QWidget;
        m_errorPanel->setObjectName(QStringLiteral("webViewError"));
        auto *column = new QVBoxLayout(m_errorPanel);
        column->setAlignment(Qt::AlignCenter);
        column->setSpacing(12);
        const QColor errorColor = QColor::fromRgba(0xFFB3261E);
        auto *icon = new QLabel;
        icon->setFont(AppIcons::font(48));
        icon->setText(QString(QChar(AppIcons::errorOutline)));
        icon->setStyleSheet(QStringLiteral("color: %1;").arg(errorColor.name()));
        icon->setAlignment(Qt::AlignCenter);
        auto *heading = new QLabel(s.downloadFailed());
        heading->setObjectName(QStringLiteral("webViewErrorHeading"));
        heading->setAlignment(Qt::AlignCenter);
        heading->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;").arg(errorColor.name()));
        m_errorMessage = new QLabel;
        m_errorMessage->setObjectName(QStringLiteral("webViewErrorMessage"));
        m_errorMessage->setAlignment(Qt::AlignCenter);
        m_errorMessage->setWordWrap(true);
        m_errorMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_errorMessage->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(cssColor(SettingsPageTheme::hint)));
        m_retry = new QPushButton(s.retryNow());
        m_retry->setObjectName(QStringLiteral("webViewRetry"));
        QObject::connect(m_retry, &QPushButton::clicked, this, [this] { _safeReload(); });
        column->addWidget(icon);
        column->addWidget(heading);
        column->addWidget(m_errorMessage);
        column->addWidget(m_retry, 0, Qt::AlignCenter);
        m_stack->addWidget(m_errorPanel);
        grid->addWidget(base, 0, 0);

        auto *spinner = new BusyRing(SettingsPageTheme::accent, 36);
        spinner->setObjectName(QStringLiteral("webViewSpinner"));
        spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_spinner = spinner;
        grid->addWidget(spinner, 0, 0, Qt::AlignCenter);

        QWidget *content = layers;
        if (m_view->params.showAppBar) {
            auto *reload = new DesktopDialogIconButton(kRefresh, s.reload());
            reload->setObjectName(QStringLiteral("webViewReload"));
            QObject::connect(reload, &QAbstractButton::clicked, this, [this] { _safeReload(); });
            PageFrame::Options o;
            o.title = _title;
            o.actions = {reload};
            m_frame = new PageFrame(layers, o, m_view);
            content = m_frame;
        }
        auto *outer = new QVBoxLayout(m_view);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(content);
        if (diagnosticsOn()) {
            qApp->installEventFilter(this);
            m_pointerFilter = true;
        }
        makeController();
    }
    m_stack->setCurrentWidget(_hasError ? m_errorPanel : m_engineHolder);
    m_errorMessage->setText(_errorMessage);
    m_errorMessage->setVisible(!_errorMessage.isEmpty());
    m_spinner->setVisible(_loading);
    if (m_frame) {
        m_frame->setTitle(_title);
        m_frame->setProgressShown(_loading);
    }
}

bool _MyWebViewState::eventFilter(QObject *watched, QEvent *event)
{
    const char *name = nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        name = "pointerDown";
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        name = "pointerUp";
        break;
    case QEvent::TouchCancel:
        name = "pointerCancel";
        break;
    case QEvent::Wheel:
        name = "pointerSignal";
        break;
    default:
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && (widget == m_view || m_view->isAncestorOf(widget)))
        _logPointer(name, event);
    return false;  // every event passes through
}

void _MyWebViewState::_logPointer(const char *name, QEvent *event)
{
    auto *pointer = static_cast<QPointerEvent *>(event);
    const QEventPoint point = pointer->pointCount() > 0 ? pointer->point(0) : QEventPoint();
    const QPointF global = point.globalPosition();
    const QPointF local = m_view->mapFromGlobal(global);
    const char *kind = "unknown";
    switch (pointer->pointingDevice() ? pointer->pointingDevice()->type() : QInputDevice::DeviceType::Unknown) {
    case QInputDevice::DeviceType::Mouse:
        kind = "mouse";
        break;
    case QInputDevice::DeviceType::TouchScreen:
        kind = "touch";
        break;
    case QInputDevice::DeviceType::TouchPad:
        kind = "trackpad";
        break;
    case QInputDevice::DeviceType::Stylus:
        kind = "stylus";
        break;
    default:
        break;
    }
    int buttons = 0;
    if (auto *mouse = dynamic_cast<QSinglePointEvent *>(event))
        buttons = int(mouse->buttons());
    _log(QString::fromLatin1(name) + QStringLiteral(" pointer=") + QString::number(point.id()) + QStringLiteral(" kind=")
         + QString::fromLatin1(kind) + QStringLiteral(" buttons=") + QString::number(buttons) + QStringLiteral(" local=(")
         + _formatOffset(local) + QStringLiteral(") global=(") + _formatOffset(global) + QStringLiteral(")"));
}

QString _MyWebViewState::_diagnosticUserScript()
{
    return QStringLiteral(R"JS((function () {
  if (window.__tavlenWebViewDiagnosticsInstalled) { return; }
  window.__tavlenWebViewDiagnosticsInstalled = true;
  var prefix = '[tavlen-webview-diag] ';
  function describe(el) {
    if (!el) { return 'null'; }
    var text = (el.tagName || el.nodeName || '').toLowerCase();
    if (el.id) { text += '#' + el.id; }
    if (el.classList && el.classList.length) { text += '.' + Array.prototype.join.call(el.classList, '.'); }
    if (el.getAttribute) {
      var role = el.getAttribute('role');
      if (role) { text += '[role=' + role + ']'; }
      var href = el.getAttribute('href');
      if (href) { text += '[href=' + String(href).substring(0, 120) + ']'; }
    }
    var inner = (el.innerText || el.textContent || '').replace(/\s+/g, ' ').trim();
    if (inner) { text += ' text="' + inner.substring(0, 80) + '"'; }
    return text;
  }
  function pointOf(ev) {
    var t = (ev.touches && ev.touches[0]) || (ev.changedTouches && ev.changedTouches[0]);
    if (t) { return { x: t.clientX, y: t.clientY }; }
    return { x: ev.clientX, y: ev.clientY };
  }
  ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'dblclick', 'touchstart', 'touchend'].forEach(function (type) {
    document.addEventListener(type, function (ev) {
      var p = pointOf(ev);
      var at = (p.x !== undefined && p.y !== undefined) ? document.elementFromPoint(p.x, p.y) : null;
      console.log(prefix + 'event=' + ev.type + ' target=' + describe(ev.target) + ' pointTarget=' + describe(at) +
        ' active=' + describe(document.activeElement) + ' defaultPrevented=' + ev.defaultPrevented +
        ' button=' + (ev.button === undefined ? '' : ev.button) + ' buttons=' + (ev.buttons === undefined ? '' : ev.buttons) +
        ' x=' + p.x + ' y=' + p.y + ' url=' + location.href);
    }, true);
  });
  function scan(reason) {
    var nodes = document.querySelectorAll('button, a, [role=button], input[type=button], input[type=submit], .button, .btn');
    var parts = [];
    for (var i = 0; i < nodes.length && i < 40; i++) { parts.push(describe(nodes[i])); }
    var result = 'readyState=' + document.readyState + ' url=' + location.href + ' body=' + describe(document.body) +
      ' candidates=' + parts.join(' | ');
    console.log(prefix + 'scan reason=' + reason + ' ' + result);
    return result;
  }
  window.__tavlenWebViewDiagReport = scan;
  var open = window.open;
  window.open = function () {
    var args = Array.prototype.slice.call(arguments);
    var text;
    try { text = JSON.stringify(args); } catch (e) { text = String(args); }
    console.log(prefix + 'window.open args=' + text);
    return open.apply(window, arguments);
  };
  window.addEventListener('error', function (ev) {
    console.log(prefix + 'window.error message=' + ev.message + ' source=' + ev.filename + ' line=' + ev.lineno + ' col=' + ev.colno);
  });
  window.addEventListener('unhandledrejection', function (ev) {
    console.log(prefix + 'unhandledrejection reason=' + ev.reason);
  });
  document.addEventListener('DOMContentLoaded', function () { scan('DOMContentLoaded'); });
  window.addEventListener('load', function () { scan('load'); });
  setTimeout(function () { scan('timeout-1000'); }, 1000);
  setTimeout(function () { scan('timeout-3000'); }, 3000);
})();)JS");
}

QFuture<QVariant> showPolicyWebPage(QWidget *context, const QString &url, const QString &title)
{
    MyWebView::Params p;
    p.url = url;
    p.title = title;
    p.showAppBar = true;
    p.showTimeoutError = false;
    p.loadTimeoutMs = 15000;
    return pushPageRoute(context, new MyWebView(p));
}

// --- WebViewHosts ------------------------------------------------------------

namespace {

QStringList &testHosts()
{
    static QStringList hosts;
    return hosts;
}

}  // namespace

QStringList WebViewHosts::allowed()
{
    QStringList hosts{QUrl(QString::fromUtf8(BuildConfig::siteBase)).host(), QUrl(ApiConfig::baseUrl()).host(),
                      QString::fromUtf8(BuildConfig::wechatOpenHost)};
    for (const char *policy : BuildConfig::adKitPolicyUrls)
        hosts << QUrl(QString::fromUtf8(policy)).host();
    hosts << testHosts();
    QStringList out;
    for (const QString &host : hosts)
        if (!host.isEmpty())
            out << host.toLower();
    out.removeDuplicates();
    return out;
}

WebViewHosts::Verdict WebViewHosts::check(const QUrl &url, bool mainFrame, bool userInitiated)
{
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return Verdict::refuse;
    const bool secure = scheme == QLatin1String("https") || isLoopbackHost(host);
    if (secure && url.userInfo().isEmpty() && allowed().contains(host))
        return Verdict::show;
    // A link the user followed to a page elsewhere goes to the browser, over https only.
    if (mainFrame && userInitiated && scheme == QLatin1String("https"))
        return Verdict::openOutside;
    return Verdict::refuse;
}

void WebViewHosts::addForTests(const QString &host)
{
    if (!host.isEmpty() && !testHosts().contains(host.toLower()))
        testHosts() << host.toLower();
}

void WebViewHosts::resetForTests() { testHosts().clear(); }
