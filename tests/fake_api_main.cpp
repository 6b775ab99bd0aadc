// The loopback API server on its own, listening on the dev build's API
// address, so the program can be tried against it by hand:
//   build/dev/tests/tavlen_fake_api &
//   build/dev/host/Tavlen --redirect 'tavlen://user/login?token=demo-token-0123456789'
// It answers the sign-in and user-info paths with a demo user and every other
// account path with success, and prints each request as it arrives.
#include "fakes/fake_api_server.h"

#include <QUrl>

#include <cstdio>
#include <thread>

int main()
{
    const int port = QUrl(QStringLiteral(TAVLEN_API_BASE)).port(8790);
    FakeApiServer server(FakeApiServer::Tls::off, port);
    if (server.port() <= 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    server.scriptDemoAccount();
    server.setObserver([](const FakeApiServer::Request &r) {
        std::string line = r.method + " " + r.target;
        if (r.hasHeader("authorization")) {
            const std::string token = r.header("authorization");
            line += "  Authorization: " + token.substr(0, 4) + "... (" + std::to_string(token.size()) + " characters)";
        }
        if (!r.body.empty())
            line += "  body " + r.body;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    std::printf("fake API server on %s\n", server.baseUrl().toUtf8().constData());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
