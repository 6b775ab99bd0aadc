// Frames of the account screens, with software (QImage) painting: the head
// image's loading ring (it turns every frame while a picture without a length
// comes), the account button in the clock page's bar (repainted on hover and
// when the user changes) and a whole build and paint of the account page.
#include "generated/intl/s.h"
#include "user/avatar_widget.h"
#include "user/network_avatar.h"
#include "user/user_info_page.h"
#include "user/user_manager.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <benchmark/benchmark.h>

namespace {

void signedInUser()
{
    UserInfo u;
    u.id = 7;
    u.nickname = QStringLiteral("5byg5LiJ");
    u.phone = QStringLiteral("13800138000");
    u.email = QStringLiteral("zhang@example.com");
    u.hasPassword = true;
    UserManager::_userInfo = u;
}

void BM_HeadImageLoadingRingFrame(benchmark::State &state)
{
    // No address: the fallback would show; the ring is drawn while loading.
    NetworkAvatar avatar(QStringLiteral("http://127.0.0.1:9/never.png"), 60);
    avatar.setLoadingRing(true);
    QImage frame(avatar.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        avatar.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_HeadImageLoadingRingFrame)->Unit(benchmark::kMicrosecond);

void BM_AccountButtonFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    _AvatarWidgetState::_requested = true;
    UserManager::_userInfo = UserInfo();
    AvatarWidget button({});
    button.resize(64, 36);
    QImage frame(button.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        button.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_AccountButtonFrame)->Unit(benchmark::kMicrosecond);

// What a refresh or a saved nickname costs: the page built afresh and painted.
void BM_AccountPageRebuildAndPaint(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    signedInUser();
    UserInfoPage page({}, true);
    page.resize(480, 654);
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.state()->build();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.fill(Qt::white);
        page.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    UserManager::_userInfo = UserInfo();
}
BENCHMARK(BM_AccountPageRebuildAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
