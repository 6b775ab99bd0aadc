#include "privacy/advertising_sdk_disclosure.h"

#include "design/app_theme.h"
#include "build_config.h"
#include "design/settings_page_theme.h"
#include "settings/settings_manager.h"
#include "utils/page_route.h"
#include "web_view.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString url(int row) { return QString::fromUtf8(BuildConfig::adKitPolicyUrls[row]); }

QLabel *paragraph(const QString &html, int pixelSize, quint32 color)
{
    auto *label = new QLabel(html);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(cssColor(color)).arg(pixelSize));
    return label;
}

}  // namespace

QList<_SdkDisclosure> sdkDisclosures(bool chinese)
{
    if (chinese) {
        const QString chosenByAdSet = QStringLiteral(
            "在用户同意后，由adSet聚合SDK选择该广告渠道时，于广告请求、展示、交互或安全校验环节调用Android系统接口读取，并通过网络传输；可能发生于应用前台或后台。");
        return {
            {QStringLiteral("adSet（OSET）广告聚合SDK"), QStringLiteral("上海神蓍信息科技有限公司"),
             QStringLiteral("加速度传感器信息、设备序列号（SN）、当前连接Wi-Fi名称（SSID），以及为广告服务所需的设备与网络状态信息。"),
             QStringLiteral("广告聚合与下发、广告展示、频次控制、效果统计与归因、安全风控和反作弊。"),
             QStringLiteral("在用户同意后，于广告SDK初始化、广告请求/展示或安全校验时，通过Android系统接口读取并通过网络传输；可能发生于应用前台或后台。"),
             url(0)},
            {QStringLiteral("优量汇 Android SDK"), QStringLiteral("深圳市腾讯计算机系统有限公司"),
             QStringLiteral("加速度传感器、陀螺仪传感器，以及设备与网络状态信息。"),
             QStringLiteral("广告投放与展示、效果统计与归因、广告反作弊和安全风控。"), chosenByAdSet, url(1)},
            {QStringLiteral("快手联盟 Android SDK"), QStringLiteral("北京快手广告有限公司"),
             QStringLiteral("加速度传感器、陀螺仪传感器、重力传感器，以及设备与网络状态信息。"),
             QStringLiteral("广告投放与展示、效果统计与归因、广告反作弊和安全风控。"), chosenByAdSet, url(2)},
            {QStringLiteral("穿山甲广告 SDK / GroMore SDK"), QStringLiteral("北京巨量引擎网络技术有限公司"),
             QStringLiteral("设备传感器列表（包括传感器类型等列表信息），以及设备与网络状态信息。"),
             QStringLiteral("广告聚合、投放与展示、效果统计与归因、广告反作弊和安全风控。"),
             QStringLiteral("在用户同意后，由adSet聚合SDK选择该广告渠道时，于广告初始化、请求、展示或安全校验环节调用Android系统接口读取，并通过网络传输；可能发生于应用前台或后台。"),
             url(3)},
        };
    }
    const QString chosenByAdSet = QStringLiteral(
        "After consent and when selected by adSet, Android system APIs may be called during ad request, display, "
        "interaction or security checks, with network transmission in the foreground or background.");
    return {
        {QStringLiteral("adSet (OSET) mediation SDK"), QStringLiteral("Shanghai Shenshi Information Technology Co., Ltd."),
         QStringLiteral("Accelerometer data, device serial number (SN), connected Wi-Fi name (SSID), and device/network "
                        "status required for advertising."),
         QStringLiteral("Ad mediation and delivery, frequency control, measurement, attribution, security and fraud prevention."),
         QStringLiteral("After consent, Android system APIs may be called during SDK initialization, ad requests/display or "
                        "security checks, and data may be transmitted over the network in the foreground or background."),
         url(0)},
        {QStringLiteral("Tencent Youlianghui Android SDK"), QStringLiteral("Shenzhen Tencent Computer Systems Co., Ltd."),
         QStringLiteral("Accelerometer and gyroscope data, plus device and network status."),
         QStringLiteral("Ad delivery, measurement, attribution, security and fraud prevention."), chosenByAdSet, url(1)},
        {QStringLiteral("Kuaishou Alliance Android SDK"), QStringLiteral("Beijing Kuaishou Advertising Co., Ltd."),
         QStringLiteral("Accelerometer, gyroscope and gravity sensor data, plus device and network status."),
         QStringLiteral("Ad delivery, measurement, attribution, security and fraud prevention."), chosenByAdSet, url(2)},
        {QStringLiteral("Pangle advertising SDK / GroMore SDK"), QStringLiteral("Beijing Ocean Engine Network Technology Co., Ltd."),
         QStringLiteral("Device sensor list (including sensor-type list information), plus device and network status."),
         QStringLiteral("Ad mediation and delivery, measurement, attribution, security and fraud prevention."),
         QStringLiteral("After consent and when selected by adSet, Android system APIs may be called during initialization, "
                        "ad request/display or security checks, with network transmission in the foreground or background."),
         url(3)},
    };
}

QString _DisclosureCard::_field(const QString &label, const QString &value)
{
    return QStringLiteral("<b>") + label.toHtmlEscaped() + QStringLiteral("</b>：") + value.toHtmlEscaped();
}

_DisclosureCard::_DisclosureCard(_SdkDisclosure d, bool chinese, QWidget *parent)
    : QWidget(parent), disclosure(std::move(d)), isChinese(chinese)
{
    setObjectName(QStringLiteral("disclosureCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame;
    card->setProperty("role", QStringLiteral("card"));
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(8);
    auto *heading = new QLabel(disclosure.name);
    heading->setObjectName(QStringLiteral("disclosureName"));
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;").arg(cssColor(SettingsPageTheme::listTitle)));
    column->addWidget(heading);
    const auto label = [this](const char *zh, const char *en) {
        return isChinese ? QString::fromUtf8(zh) : QString::fromUtf8(en);
    };
    for (const QString &line : {_field(label("提供方", "Provider"), disclosure.provider),
                                _field(label("信息范围", "Data scope"), disclosure.dataScope),
                                _field(label("使用目的", "Purposes"), disclosure.purposes),
                                _field(label("处理方式与时机", "Method and timing"), disclosure.methodAndTiming)}) {
        QLabel *p = paragraph(line, 13, SettingsPageTheme::listTitle);
        p->setObjectName(QStringLiteral("disclosureField"));
        column->addWidget(p);
    }
    auto *link = new QPushButton(label("查看SDK官方隐私规则", "View SDK policy"));
    link->setObjectName(QStringLiteral("disclosurePolicy"));
    link->setProperty("role", QStringLiteral("text"));
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QPushButton::clicked, this, [this] {
        const QString title = isChinese ? disclosure.name + QStringLiteral("隐私规则") : QStringLiteral("SDK policy");
        showPolicyWebPage(this, disclosure.policyUrl, title);
    });
    column->addWidget(link, 0, Qt::AlignLeft);
}

QString AdvertisingSdkDisclosurePage::title(bool chinese)
{
    return chinese ? QStringLiteral("广告SDK个人信息处理清单") : QStringLiteral("Advertising SDK data disclosure");
}

QString AdvertisingSdkDisclosurePage::introduction(bool chinese)
{
    if (chinese)
        return QStringLiteral(
            "更新日期：2026年8月18日\n\n本清单是《隐私政策》的组成部分。广告SDK仅会在您同意当前版本隐私政策、远程广告策略获取成功且允许展示广告后初始化。"
            "我们已在聚合SDK控制器中关闭传感器、电话状态/SN、MAC地址、定位、已安装应用、OAID、存储权限及个性化广告等非必要访问；"
            "考虑到第三方SDK实现和检测口径可能变化，下面仍按其可能处理的范围充分告知。");
    return QStringLiteral(
        "Updated: 18 August 2026\n\nThis list forms part of the Privacy Policy. Advertising SDKs are initialized only after you "
        "accept the current policy and a valid remote advertising policy allows ads. We disable non-essential access to "
        "sensors, phone state/serial number, MAC address, location, installed apps, OAID, storage and personalized "
        "advertising through the mediation SDK controller. The possible scope is still disclosed below because third-party "
        "implementations and audit methods may vary.");
}

QString AdvertisingSdkDisclosurePage::closingNote(bool chinese)
{
    if (chinese)
        return QStringLiteral(
            "共同处理方式：SDK可能在广告初始化、请求、展示、效果统计或安全校验时调用Android系统接口读取上述信息，并通过加密网络传输给对应SDK提供方；"
            "在您同意后，相关调用可能发生于应用前台或后台。我们不允许其在同意前初始化。实际处理以本应用启用的广告策略、上述最小化控制及各SDK最新隐私规则为准。");
    return QStringLiteral(
        "Common processing method: during ad initialization, request, display, measurement or security checks, an SDK may "
        "call Android system APIs to read the data above and send it to its provider over an encrypted network. After "
        "consent, this may occur while the app is in the foreground or background. Initialization before consent is not "
        "permitted.");
}

AdvertisingSdkDisclosurePage::AdvertisingSdkDisclosurePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("advertisingSdkDisclosurePage"));
    const bool chinese = SettingsManager::isLanguageChinese();
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(12);
    auto *intro = new QLabel(introduction(chinese));
    intro->setObjectName(QStringLiteral("disclosureIntroduction"));
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(SettingsPageTheme::listTitle)));
    column->addWidget(intro);
    for (const _SdkDisclosure &d : sdkDisclosures(chinese))
        column->addWidget(new _DisclosureCard(d, chinese));
    auto *closing = new QLabel(closingNote(chinese));
    closing->setObjectName(QStringLiteral("disclosureClosing"));
    closing->setWordWrap(true);
    closing->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(SettingsPageTheme::hint)));
    column->addWidget(closing);
    column->addStretch(1);

    QScrollArea *scroll = AppTheme::verticalScrollArea(list);
    scroll->setObjectName(QStringLiteral("disclosureScroll"));

    PageFrame::Options o;
    o.title = title(chinese);
    auto *frame = new PageFrame(scroll, o, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}
