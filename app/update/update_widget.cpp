#include "update/update_widget.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/text_button.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "update/installer_launcher.h"
#include "update/update_download.h"
#include "update/update_manager.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr AppIcons::Icon kDoneIcon = 0xe876;
}

UpdateWidget::UpdateWidget(QString text, QString url, int urlType, bool forced, bool compact, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_url(std::move(url)), m_urlType(urlType), m_forced(forced),
      m_compact(compact)
{
    setObjectName(QStringLiteral("updateWidget"));
    const S &s = S::of(parent ? parent : this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The notes come from the server: plain text, never rich text.
    m_textLabel = new QLabel(m_text);
    m_textLabel->setObjectName(QStringLiteral("update-text"));
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_textLabel->setFont(AppTheme::font(13));
    m_textLabel->setContentsMargins(10, 8, 10, 8);
    auto *card = new QScrollArea(this);
    card->setObjectName(QStringLiteral("update-card"));
    card->setWidget(m_textLabel);
    card->setWidgetResizable(true);
    card->setFrameShape(QFrame::NoFrame);
    card->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    card->setFixedHeight(m_compact ? 32 : 190);
    card->setStyleSheet(QStringLiteral("QScrollArea#update-card, QScrollArea#update-card > QWidget > QWidget "
                                       "{ background: rgba(127,127,127,28); border-radius: 8px; }"));
    column->addWidget(card);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("update-progress"));
    m_bar->setRange(0, 10000);
    m_bar->setTextVisible(true);
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->setFixedHeight(18);
    m_bar->hide();
    column->addWidget(m_bar);
    column->addStretch(1);

    m_buttons = new QWidget(this);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_cancel = new TextButton(s.cancel(), TextButton::outlined, 14, m_buttons);
    m_cancel->setObjectName(QStringLiteral("update-cancel"));
    row->addWidget(m_cancel);
    m_upgrade = new TextButton(s.upgradeNow(), TextButton::raised, 14, m_buttons);
    m_upgrade->setObjectName(QStringLiteral("update-upgrade"));
    row->addWidget(m_upgrade);
    column->addWidget(m_buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        SettingsManager::exitOnInputAllowed = true;
        closeCommonDialog(this);
    });
    connect(m_upgrade, &QAbstractButton::clicked, this, &UpdateWidget::upgrade);
    rebuild();
}

UpdateWidget::~UpdateWidget()
{
    // Closed while downloading: the download ends and leaves no file; closed
    // before the arrived installer was started: its folder goes.
    if (m_download)
        m_download->abort();
    if (m_installerPending)
        UpdateManager::discardDownload();
}

QString UpdateWidget::percentText(double progress)
{
    if (progress < 0)
        return {};
    return QString::number(progress * 100, 'f', 2) + QLatin1Char('%');
}

void UpdateWidget::rebuild()
{
    const S &s = S::of(this);
    m_bar->setVisible(_downloading);
    if (_progress < 0) {
        m_bar->setRange(0, 0);  // no length announced: an indeterminate bar, no percentage
        m_bar->setFormat(QString());
    } else {
        m_bar->setRange(0, 10000);
        m_bar->setValue(int(_progress * 10000));
        m_bar->setFormat(percentText(_progress));
    }
    m_cancel->setVisible(!m_forced && !_downloading);
    m_upgrade->setText(_downloading ? s.downloading() : s.upgradeNow());
    m_upgrade->updateGeometry();
    m_buttons->setVisible(!(m_compact && _downloading));
}

void UpdateWidget::upgrade()
{
    if (m_urlType == 1) {
        Utils::start("open", m_url, {}, 1);  // the dialog stays open
        return;
    }
    if (_downloading)
        return;
    _downloading = true;
    _progress = 0;
    rebuild();
    QPointer<UpdateWidget> self(this);
    m_download = UpdateManager::startDownload(
        m_url,
        [self](double progress) {
            if (self)
                self->setProgress(progress);
        },
        [self](DownloadState state) {
            if (self)
                self->onState(int(state));
        });
}

void UpdateWidget::setProgress(double progress)
{
    _progress = progress;
    rebuild();
}

void UpdateWidget::onState(int state)
{
    const S &s = S::of(this);
    if (DownloadState(state) == DownloadState::success) {
        showIconTips(this, s.downloadSuccessful(), 1000, kDoneIcon);
        m_installerPending = true;
        QPointer<UpdateWidget> self(this);
        Timers::singleShot(2000, this, [self] {
            if (self)
                self->startInstaller();
        });
    } else if (DownloadState(state) == DownloadState::error) {
        showIconTips(this, s.downloadFailed(), 1000, AppIcons::errorOutline);
        _progress = 0;
        _downloading = false;
        rebuild();
    }
}

void UpdateWidget::startInstaller()
{
    m_installerPending = false;
    const QString path = UpdateManager::_downloadPath;
    const platform::StartResult started = path.isEmpty() ? platform::StartResult{false, 0, "no installer"}
                                                         : InstallerLauncher::instance().start(path);
    // Started or not, the download's folder goes now.
    UpdateManager::discardDownload();
    if (started.ok) {
        ProcessExit::exit(0);
        return;
    }
    // Refused (the signature) or not started (UAC declined).
    logInfo(QStringLiteral("Installer not started: ") + QString::fromStdString(started.error));
    if (m_forced) {
        // A forced offer that cannot be carried out must not hold the window:
        // it is no offer for the rest of this run; the next start asks again.
        logInfo(QStringLiteral("The required update cannot be installed; the program runs on without it"));
        UpdateManager::withdrawOffer();
        SettingsManager::exitOnInputAllowed = true;
        closeCommonDialog(this);
        return;
    }
    showIconTips(this, S::of(this).downloadFailed(), 1000, AppIcons::errorOutline);
    _progress = 0;
    _downloading = false;
    rebuild();
}

void showUpdateDialog(QWidget *context, const QString &url, const QString &text, bool forced, const QString &title,
                      int height, int urlType)
{
    SettingsManager::exitOnInputAllowed = false;
    const bool compact = height <= 70;
    auto *content = new UpdateWidget(text, url, urlType, forced, compact);
    CommonDialogOptions o;
    o.title = title;
    o.width = 320;
    o.height = height;
    o.showClose = false;
    o.showActions = false;
    o.actionHeight = 0;
    o.barrierDismissible = !forced;
    showCommonDialog(context, content, o).then(QCoreApplication::instance(), [](const QFuture<QVariant> &) {
        if (!ProcessExit::exiting())
            SettingsManager::exitOnInputAllowed = true;
    });
}

bool updateOfferUsable(const UpdateInfo &info)
{
    return info.type > 0 && (info.urlType == 1 || InstallerLauncher::instance().available());
}

bool showUpdateOffer(QWidget *context, const UpdateInfo &info, bool forced, int height)
{
    if (info.urlType != 1 && !InstallerLauncher::instance().available()) {
        logInfo(QStringLiteral("Update %1 offered, but this platform cannot start its installer; no dialog")
                    .arg(info.newVersion));
        return false;
    }
    showUpdateDialog(context, info.url, QStringLiteral("v") + info.newVersion + QLatin1Char(' ') + info.logs, forced,
                     S::of(context).detectedNewVersion(), height, info.urlType);
    return true;
}
