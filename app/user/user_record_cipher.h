#pragma once
// The enciphered form of the stored user record: AES-256-CBC with PKCS#7
// padding under the build's 32-character key and a zero IV, written as
// standard Base64 with padding. The form is fixed by the files already out
// there (and by every build that reads them), so it stays as it is.
#include <QByteArray>
#include <QString>

#include <optional>

class UserRecordCipher {
public:
    explicit UserRecordCipher(const QByteArray &key);  // 32 bytes

    QString encrypt(const QByteArray &plain) const;
    // nullopt (and the kind of failure in *error, never the content) when the
    // text is not strict Base64 or does not decipher to valid padding.
    std::optional<QByteArray> decrypt(const QString &base64, QString *error = nullptr) const;

    bool valid() const { return m_key.size() == 32; }

private:
    QByteArray m_key;
};
