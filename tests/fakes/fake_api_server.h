#pragma once
// A loopback stand-in for the product's API server, for tests of every client
// that talks to it (account, focus sync, reports, update check). It listens on
// 127.0.0.1 at a random port on a thread of its own, answers each (method,
// path) from a script, and records every request it receives.
//
//   FakeApiServer server;                      // http; FakeApiServer(Tls::on) for https
//   ApiConfig::setBaseUrl(server.baseUrl());   // point the client at it
//   server.script("GET", "/v1/tavlen/user/info", {{503}, {200, R"({"errcode":0})"}});
//   ... run the client ...
//   server.waitForRequests(2);
//   server.requests()[1].queryValue("device_id");
//
// A scripted list is used in order, one reply per request; its last reply
// repeats. Paths without a script get the default reply of setDefaultReply
// (initially 404). A reply can be held back (delayMs), dropped with the
// connection closed, or never answered at all (until the server stops).
//
// The TLS variant serves the certificate that the build made with
// `openssl req` (tests/fakes/CMakeLists part of tests/CMakeLists.txt);
// caCertificates() is what a client must trust to accept it.
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

class FakeApiServer {
public:
    enum class Tls { off, on };

    struct Reply {
        int status = 200;
        std::string body = R"({"errcode":0,"errmsg":""})";
        std::string contentType = "application/json";
        int delayMs = 0;           // held back this long before answering (real time, keep it short)
        bool close = false;        // the connection is dropped: headers promise a body that never comes
        bool neverAnswer = false;  // the request hangs until the server stops
        std::vector<std::pair<std::string, std::string>> headers;
        bool chunked = false;  // the body without a length, in chunked pieces (downloads)
        // The full length is announced, then the connection goes after this many bytes.
        std::size_t cutAfter = std::string::npos;
        // With cutAfter: the connection stays open after the cut, sending nothing more (until the server stops).
        bool holdAtCut = false;
        // Headers that announce this many bytes, then no body until the server stops.
        std::size_t declaredLength = 0;
        // A chunked body that never ends (until the client goes): the body
        // repeated, or zeros when it has none; streamedBytes() counts what was
        // handed to the socket.
        bool endless = false;

        Reply() = default;
        Reply(int s) : status(s) {}
        Reply(int s, std::string b) : status(s), body(std::move(b)) {}
        static Reply json(const std::string &b) { return Reply(200, b); }
        static Reply dropped() { Reply r; r.close = true; return r; }
        static Reply hang() { Reply r; r.neverAnswer = true; return r; }
        static Reply announcing(std::size_t length) { Reply r; r.declaredLength = length; return r; }
        static Reply endlessBody() { Reply r; r.endless = true; return r; }
    };

    struct Request {
        std::string method;
        std::string path;
        std::string target;  // raw, as sent: path and encoded query
        std::vector<std::pair<std::string, std::string>> query;  // decoded, in the order sent
        std::multimap<std::string, std::string> headers;         // names lower-cased
        std::string body;
        std::chrono::steady_clock::time_point time;

        bool hasHeader(const std::string &name) const;
        std::string header(const std::string &name) const;  // empty when absent
        std::string queryValue(const std::string &key) const;
        std::vector<std::string> queryKeys() const;
    };

    // port 0: a free one, chosen by the system.
    explicit FakeApiServer(Tls tls = Tls::off, int port = 0);
    ~FakeApiServer();
    FakeApiServer(const FakeApiServer &) = delete;
    FakeApiServer &operator=(const FakeApiServer &) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" (or https).
    QString baseUrl() const;

    // Replaces the script of (method, path).
    void script(const std::string &method, const std::string &path, std::vector<Reply> replies);
    void setDefaultReply(Reply reply);

    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string &path) const;
    void clearRequests();
    // Spins the Qt event loop until n requests have arrived (or timeoutMs).
    bool waitForRequests(std::size_t n, int timeoutMs = 5000) const;

    // Bytes of endless bodies handed to the socket so far.
    std::size_t streamedBytes() const { return m_streamed.load(); }

    // Stops answering; hanging requests are released with their connection closed.
    void stop();

    // What a client must trust to accept the TLS variant.
    static QList<QSslCertificate> caCertificates();
    static std::string certificateFile();
    static std::string keyFile();

    // Replies a hand-run server gives without a script: a signed-in user for
    // the sign-in and user-info paths, success elsewhere under /v1/tavlen/.
    void scriptDemoAccount();
    // WeChat's QR-connect page as the TV's web sign-in sees it: GET
    // /connect/qrconnect answers a page that, once loaded, goes on to its
    // redirect_uri with code (left out when empty) and the state it was given
    // (or stateOverride), redirectAfterMs after it has loaded. Point the QR-connect base at baseUrl().
    void scriptWeChatQrConnect(const std::string &code, const std::optional<std::string> &stateOverride = std::nullopt,
                               int redirectAfterMs = 200);
    // The product site's terms and privacy pages (Chinese and English paths)
    // and a kit policy page at /kit/policy.html: small HTML pages with a title.
    void scriptPolicyPages();
    // Called on the server's thread for every request as it arrives.
    void setObserver(std::function<void(const Request &)> observer);

private:
    Reply nextReply(const std::string &method, const std::string &path);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_tls = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stopping = false;
    std::map<std::pair<std::string, std::string>, std::vector<Reply>> m_scripts;
    std::map<std::pair<std::string, std::string>, std::size_t> m_used;
    Reply m_default;
    std::vector<Request> m_requests;
    std::function<void(const Request &)> m_observer;
    std::atomic<std::size_t> m_streamed{0};
};
