#pragma once
// Per-user data protection on Linux: AES-256-GCM under a random 32-byte key
// kept in a file only the user can read (mode 0600, in the user's private
// config folder). The key file is made on first use. Protected form:
// 12-byte IV | 16-byte tag | ciphertext, a fresh IV for every call.
#include "platform/platform.h"

#include <QString>

#include <array>
#include <mutex>

namespace platform {

class LinuxDataProtection : public DataProtection {
public:
    LinuxDataProtection();  // "<config>/cn.kenmora.tavlen/token.key"
    explicit LinuxDataProtection(const QString &keyPath);
    std::optional<std::string> protect(const std::string &plain) override;
    std::optional<std::string> unprotect(const std::string &protectedBytes) override;
    QString keyPath() const { return m_keyPath; }

    static QString defaultKeyPath();

private:
    using Key = std::array<unsigned char, 32>;
    // The key, read from its file or made there; nullopt when neither works.
    // Kept in memory once read.
    std::optional<Key> key(bool create);

    QString m_keyPath;
    std::mutex m_lock;
    std::optional<Key> m_key;
};

}  // namespace platform
