#include "stat/device_id_windows.h"

#include "platform/platform.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>

#include <array>
#include <memory>

namespace {

bool validUtf8(const std::string &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    // Stateless: a sequence cut off at the end is an error too.
    return !decoder.hasError();
}

}  // namespace

std::optional<QString> DeviceIdWindows::_cleanPieces(const std::vector<std::string> &pieces, const QString &fieldName)
{
    std::string whole;
    for (const auto &p : pieces)
        whole += p;
    if (!validUtf8(whole))
        return std::nullopt;
    // A stateful decoder, so a character split between two pieces still decodes.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QRegularExpression noise(QStringLiteral("\\r|\\n|\\s|") + QRegularExpression::escape(fieldName));
    QString out;
    for (const auto &p : pieces) {
        QString piece = decoder.decode(QByteArrayView(p.data(), qsizetype(p.size())));
        piece = piece.toLower().remove(noise);
        if (!piece.isEmpty())
            out += piece;
    }
    return out;
}

QString DeviceIdWindows::_fetchWinID(const QString &a, const QString &b, const QString &c, const QString &fieldName)
{
    const auto queries = platform::hardwareQueries();
    const auto pieces = queries->wmic({a.toStdString(), b.toStdString(), c.toStdString()});
    if (!pieces)
        return {};
    return _cleanPieces(*pieces, fieldName).value_or(QString());
}

QString DeviceIdWindows::_winBaseBoardID()
{
    return _fetchWinID(QStringLiteral("baseboard"), QStringLiteral("get"), QStringLiteral("serialnumber"),
                       QStringLiteral("serialnumber"));
}

QString DeviceIdWindows::_winBiosID()
{
    return _fetchWinID(QStringLiteral("csproduct"), QStringLiteral("get"), QStringLiteral("uuid"), QStringLiteral("uuid"));
}

QString DeviceIdWindows::_winProcessorID()
{
    return _fetchWinID(QStringLiteral("cpu"), QStringLiteral("get"), QStringLiteral("processorid"),
                       QStringLiteral("processorid"));
}

QString DeviceIdWindows::_winDiskDrive()
{
    return _fetchWinID(QStringLiteral("diskdrive"), QStringLiteral("get"), QStringLiteral("serialnumber"),
                       QStringLiteral("serialnumber"));
}

QString DeviceIdWindows::_winOSNumber()
{
    return _fetchWinID(QStringLiteral("os"), QStringLiteral("get"), QStringLiteral("serialnumber"),
                       QStringLiteral("serialnumber"));
}

QString DeviceIdWindows::_mask(const QString &value)
{
    return value.isEmpty() ? QString() : value.left(2) + QStringLiteral("***");
}

void DeviceIdWindows::uniqueIdentifier(std::function<void(QString)> done)
{
    if (_cachedId && !_cachedId->isEmpty()) {
        done(*_cachedId);
        return;
    }
    // The five queries one after another on a worker; the result returns to
    // the UI loop (the application object is the receiver, so it is dropped
    // when the application is gone).
    auto answers = std::make_shared<std::array<QString, 5>>();
    QThread *worker = QThread::create([answers] {
        *answers = {_winBaseBoardID(), _winBiosID(), _winProcessorID(), _winDiskDrive(), _winOSNumber()};
    });
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(), [worker, answers, done] {
        worker->deleteLater();
        const auto &v = *answers;
        const QString digest = Utils::md5String(v[0] + v[1] + v[2] + v[3] + v[4]);
#ifndef NDEBUG
        qDebug().noquote() << "baseBoard: " + _mask(v[0]) + " biosID: " + _mask(v[1]) + " processorID: " +
                                  _mask(v[2]) + " diskDriveID: " + _mask(v[3]) + " osNumber: " + _mask(v[4]) +
                                  " uID: " + _mask(digest);
#endif
        _cachedId = digest;
        done(v[1]);
    });
    worker->start();
}
