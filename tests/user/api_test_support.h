#pragma once
// The account tests' fixture: a loopback API server, the client pointed at
// it, timers that move only by hand, and a way to run a call to its end.
#include "common/test_support.h"
#include "fakes/fake_api_server.h"
#include "fakes/fake_timers.h"
#include "settings/settings_manager.h"
#include "user/api_client.h"

#include <QCoreApplication>
#include <QFuture>

#include <memory>

class ApiTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        server = std::make_unique<FakeApiServer>();
        ApiConfig::setBaseUrl(server->baseUrl());
        timers = FakeTimers::install();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the calls' clients
        server.reset();
        IsolatedTest::TearDown();
    }

    // Runs until finished() holds, firing each retry delay as it is asked for
    // (the time limit fires too once the delays reach it).
    bool drive(const std::function<bool()> &finished, int timeoutMs = 5000)
    {
        std::size_t seen = timers->requestedDelays.size();
        for (;;) {
            if (!TestSupport::waitFor([&] { return finished() || timers->requestedDelays.size() > seen; }, timeoutMs))
                return false;
            if (finished())
                return true;
            while (seen < timers->requestedDelays.size())
                timers->advance(timers->requestedDelays[seen++]);
        }
    }

    template <typename T>
    T await(QFuture<T> future)
    {
        EXPECT_TRUE(drive([&] { return future.isFinished(); }));
        return future.isFinished() ? future.result() : T();
    }
    void await(QFuture<void> future) { EXPECT_TRUE(drive([&] { return future.isFinished(); })); }

    ApiOutcome send(const ApiRequest &request, const RetryPolicy &policy)
    {
        std::optional<ApiOutcome> outcome;
        sendApiRequest(request, policy, [&](ApiOutcome o) { outcome = o; });
        EXPECT_TRUE(drive([&] { return outcome.has_value(); }));
        return outcome.value_or(ApiOutcome());
    }

    std::unique_ptr<FakeApiServer> server;
    std::shared_ptr<FakeTimers> timers;
};
