#include "fakes/fake_api_server.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cctype>

#ifndef TAVLEN_TEST_TLS_DIR
#error "TAVLEN_TEST_TLS_DIR names the folder of the build's loopback certificate"
#endif

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Form decoding, as a server reads a query: %XX and '+' for a blank.
std::string formDecode(const std::string &s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += char(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> parseQuery(const std::string &target)
{
    std::vector<std::pair<std::string, std::string>> out;
    const auto q = target.find('?');
    if (q == std::string::npos)
        return out;
    std::size_t start = q + 1;
    while (start <= target.size()) {
        auto end = target.find('&', start);
        if (end == std::string::npos)
            end = target.size();
        const std::string part = target.substr(start, end - start);
        if (!part.empty()) {
            const auto eq = part.find('=');
            if (eq == std::string::npos)
                out.emplace_back(formDecode(part), std::string());
            else
                out.emplace_back(formDecode(part.substr(0, eq)), formDecode(part.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

bool FakeApiServer::Request::hasHeader(const std::string &name) const { return headers.count(lower(name)) > 0; }

std::string FakeApiServer::Request::header(const std::string &name) const
{
    const auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

std::string FakeApiServer::Request::queryValue(const std::string &key) const
{
    for (const auto &[k, v] : query)
        if (k == key)
            return v;
    return {};
}

std::vector<std::string> FakeApiServer::Request::queryKeys() const
{
    std::vector<std::string> keys;
    for (const auto &kv : query)
        keys.push_back(kv.first);
    return keys;
}

std::string FakeApiServer::certificateFile() { return TAVLEN_TEST_TLS_DIR "/loopback_cert.pem"; }
std::string FakeApiServer::keyFile() { return TAVLEN_TEST_TLS_DIR "/loopback_key.pem"; }

QList<QSslCertificate> FakeApiServer::caCertificates()
{
    return QSslCertificate::fromPath(QString::fromStdString(certificateFile()));
}

FakeApiServer::FakeApiServer(Tls tls, int port) : m_tls(tls == Tls::on)
{
    m_default = Reply(404, R"({"errcode":404,"errmsg":"no script"})");
    if (m_tls)
        m_server = std::make_unique<httplib::SSLServer>(certificateFile().c_str(), keyFile().c_str());
    else
        m_server = std::make_unique<httplib::Server>();

    auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        r.target = req.target;
        r.query = parseQuery(req.target);
        for (const auto &[k, v] : req.headers)
            r.headers.emplace(lower(k), v);
        r.body = req.body;
        r.time = std::chrono::steady_clock::now();
        std::function<void(const Request &)> observer;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(r);
            observer = m_observer;
        }
        if (observer)
            observer(r);
        Reply reply = nextReply(req.method, req.path);
        if (reply.neverAnswer) {
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return m_stopping; });
            reply.close = true;
        } else if (reply.delayMs > 0) {
            std::unique_lock lock(m_mutex);
            m_released.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return m_stopping; });
        }
        res.status = reply.status;
        for (const auto &[k, v] : reply.headers)
            res.set_header(k, v);
        if (reply.close) {
            // Headers that promise a body, then the connection goes.
            res.set_content_provider(64, reply.contentType,
                                     [](size_t, size_t, httplib::DataSink &) { return false; });
            return;
        }
        if (reply.declaredLength > 0) {
            res.set_content_provider(reply.declaredLength, reply.contentType,
                                     [this](size_t, size_t, httplib::DataSink &) {
                                         std::unique_lock lock(m_mutex);
                                         m_released.wait(lock, [this] { return m_stopping; });
                                         return false;
                                     });
            return;
        }
        if (reply.endless) {
            std::string piece = reply.body.empty() ? std::string(64 * 1024, '\0') : reply.body;
            res.set_chunked_content_provider(reply.contentType, [this, body = std::move(piece)](size_t, httplib::DataSink &sink) {
                {
                    std::lock_guard lock(m_mutex);
                    if (m_stopping)
                        return false;
                }
                if (!sink.write(body.data(), body.size()))
                    return false;
                m_streamed += body.size();
                return true;
            });
            return;
        }
        if (reply.chunked) {
            res.set_chunked_content_provider(reply.contentType, [body = reply.body](size_t offset, httplib::DataSink &sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                return sink.write(body.data() + offset, std::min<size_t>(64 * 1024, body.size() - offset));
            });
            return;
        }
        if (reply.cutAfter < reply.body.size()) {
            res.set_content_provider(reply.body.size(), reply.contentType,
                                     [this, body = reply.body, cut = reply.cutAfter, hold = reply.holdAtCut](size_t offset, size_t length,
                                                                               httplib::DataSink &sink) {
                                         if (offset >= cut) {
                                             if (!hold)
                                                 return false;
                                             std::unique_lock lock(m_mutex);
                                             m_released.wait(lock, [this] { return m_stopping; });
                                             return false;
                                         }
                                         return sink.write(body.data() + offset, std::min(length, cut - offset));
                                     });
            return;
        }
        res.set_content(reply.body, reply.contentType);
    };
    for (const char *pattern : {".*"}) {
        m_server->Get(pattern, handler);
        m_server->Post(pattern, handler);
        m_server->Put(pattern, handler);
        m_server->Delete(pattern, handler);
    }
    m_server->set_keep_alive_max_count(100);
    if (port > 0)
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    else
        m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeApiServer::~FakeApiServer() { stop(); }

void FakeApiServer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_released.notify_all();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

QString FakeApiServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
}

void FakeApiServer::script(const std::string &method, const std::string &path, std::vector<Reply> replies)
{
    std::lock_guard lock(m_mutex);
    m_scripts[{method, path}] = std::move(replies);
    m_used[{method, path}] = 0;
}

void FakeApiServer::setDefaultReply(Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_default = std::move(reply);
}

FakeApiServer::Reply FakeApiServer::nextReply(const std::string &method, const std::string &path)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_scripts.find({method, path});
    if (it == m_scripts.end() || it->second.empty())
        return m_default;
    std::size_t &used = m_used[{method, path}];
    const std::size_t index = std::min(used, it->second.size() - 1);
    ++used;
    return it->second[index];
}

std::vector<FakeApiServer::Request> FakeApiServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<FakeApiServer::Request> FakeApiServer::requestsTo(const std::string &path) const
{
    std::vector<Request> out;
    for (const auto &r : requests())
        if (r.path == path)
            out.push_back(r);
    return out;
}

void FakeApiServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool FakeApiServer::waitForRequests(std::size_t n, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (requests().size() < n) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void FakeApiServer::scriptDemoAccount()
{
    const std::string user =
        R"("user_info":{"id":1001,"nick_name":"5byg5LiJ","head_url":"","email":"demo@example.com","phone":"",)"
        R"("weixin_id":"","qq":"","has_password":true,"nickname_manual":false})";
    const Reply signedIn = Reply::json(R"({"errcode":0,"errmsg":"","token":"demo-token-0123456789",)" + user + "}");
    for (const char *path : {"/v1/tavlen/user/login/email", "/v1/tavlen/user/login/phone",
                             "/v1/tavlen/user/signup/email", "/v1/tavlen/user/signup/phone"})
        script("GET", path, {signedIn});
    script("GET", "/v1/tavlen/user/info", {Reply::json(R"({"errcode":0,"errmsg":"",)" + user + "}")});
    setDefaultReply(Reply::json(R"({"errcode":0,"errmsg":""})"));
}

void FakeApiServer::scriptWeChatQrConnect(const std::string &code, const std::optional<std::string> &stateOverride,
                                          int redirectAfterMs)
{
    const auto quoted = [](const std::string &text) {
        std::string out = "'";
        for (char c : text) {
            if (c == '\\' || c == '\'')
                out += '\\';
            out += c;
        }
        return out + "'";
    };
    const std::string state = stateOverride ? quoted(*stateOverride) : "q.get('state') || ''";
    Reply page(200, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>QR</title></head><body>"
                    "<div id=\"qr\" style=\"width:160px;height:160px;background:#000\"></div><script>"
                    "var q = new URLSearchParams(location.search);"
                    "var target = q.get('redirect_uri');"
                    "var code = " + quoted(code) + ";"
                    "var query = (code ? 'code=' + encodeURIComponent(code) + '&' : '') + 'state=' + encodeURIComponent(" + state + ");"
                    "window.addEventListener('load', function () { setTimeout(function () {"
                    " location.href = target + (target.indexOf('?') < 0 ? '?' : '&') + query; }, " + std::to_string(redirectAfterMs) + "); });"
                    "</script></body></html>");
    page.contentType = "text/html; charset=utf-8";
    script("GET", "/connect/qrconnect", {page});
}

void FakeApiServer::scriptPolicyPages()
{
    for (const char *path : {"/agreement.html", "/privacy.html", "/en/agreement.html", "/en/privacy.html", "/kit/policy.html"}) {
        Reply page(200, std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + path
                            + "</title></head><body><h1>" + path + "</h1></body></html>");
        page.contentType = "text/html; charset=utf-8";
        script("GET", path, {page});
    }
}

void FakeApiServer::setObserver(std::function<void(const Request &)> observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}
