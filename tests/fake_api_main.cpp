// The loopback API server on its own, listening on the dev build's API
// address, so the program can be tried against it by hand:
//   build/dev/tests/tavlen_fake_api &
//   build/dev/host/Tavlen --redirect 'tavlen://user/login?token=demo-token-0123456789'
// It answers the sign-in and user-info paths with a demo user and every other
// account path with success, and prints each request as it arrives. It also
// listens on the dev build's report address and answers the usage reports;
// with --offer-update the update check offers version 9.9.9 as a web page.
#include "fakes/fake_api_server.h"

#include <QUrl>

#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    const bool offerUpdate = argc > 1 && std::string(argv[1]) == "--offer-update";
    const int port = QUrl(QStringLiteral(TAVLEN_API_BASE)).port(8790);
    FakeApiServer server(FakeApiServer::Tls::off, port);
    if (server.port() <= 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    server.scriptDemoAccount();
    if (offerUpdate)
        server.script("GET", "/v1/tavlen/update/check",
                      {FakeApiServer::Reply::json(R"({"errcode":0,"data":{"type":1,"logs":"Demo notes","url":)"
                                                  R"("https://tavlen.example.com/","url_type":1,"new_version":"9.9.9"}})")});
    const int reportPort = QUrl(QStringLiteral(TAVLEN_REPORT_BASE)).port(8791);
    FakeApiServer reports(FakeApiServer::Tls::off, reportPort);
    reports.script("GET", "/1.0/report/action", {FakeApiServer::Reply(200, "ok")});
    reports.script("POST", "/1.0/report/event", {FakeApiServer::Reply(200, "ok")});
    auto print = [](const FakeApiServer::Request &r) {
        std::string line = r.method + " " + r.target;
        if (r.hasHeader("authorization")) {
            const std::string token = r.header("authorization");
            line += "  Authorization: " + token.substr(0, 4) + "... (" + std::to_string(token.size()) + " characters)";
        }
        if (!r.body.empty())
            line += "  body " + r.body;
        if (r.hasHeader("x-report-token"))
            line += "  X-Report-Token: (" + std::to_string(r.header("x-report-token").size()) + " characters)";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    server.setObserver(print);
    reports.setObserver(print);
    if (reports.port() <= 0)
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d for reports\n", reportPort);
    std::printf("fake API server on %s\n", server.baseUrl().toUtf8().constData());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
