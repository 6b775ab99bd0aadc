#include "user/user_info.h"

#include <limits>

namespace {
std::string utf8(const QString &s) { return s.toStdString(); }
}  // namespace

nlohmann::ordered_json UserInfo::toMap() const
{
    nlohmann::ordered_json m = nlohmann::ordered_json::object();
    m["id"] = id;
    m["nickname"] = utf8(nickname);
    m["headimg"] = utf8(headimg);
    m["email"] = utf8(email);
    m["phone"] = utf8(phone);
    m["weixinId"] = utf8(weixinId);
    m["qq"] = utf8(qq);
    m["hasPassword"] = hasPassword;
    m["nicknameManual"] = nicknameManual;
    return m;
}

std::optional<UserInfo> UserInfo::fromMap(const nlohmann::ordered_json &map, QString *error)
{
    auto fail = [error](const char *key) -> std::optional<UserInfo> {
        if (error)
            *error = QStringLiteral("\"%1\" has the wrong type").arg(QLatin1String(key));
        return std::nullopt;
    };
    if (!map.is_object()) {
        if (error)
            *error = QStringLiteral("the record is not an object");
        return std::nullopt;
    }
    UserInfo u;
    if (const auto it = map.find("id"); it != map.end()) {
        if (!it->is_number_integer() ||
            (it->is_number_unsigned() && it->get<quint64>() > quint64(std::numeric_limits<qint64>::max())))
            return fail("id");
        u.id = it->get<qint64>();
    }
    const std::pair<const char *, QString UserInfo::*> texts[] = {
        {"nickname", &UserInfo::nickname}, {"headimg", &UserInfo::headimg}, {"email", &UserInfo::email},
        {"phone", &UserInfo::phone},       {"weixinId", &UserInfo::weixinId}, {"qq", &UserInfo::qq},
    };
    for (const auto &[key, field] : texts) {
        if (const auto it = map.find(key); it != map.end()) {
            if (!it->is_string())
                return fail(key);
            u.*field = QString::fromStdString(it->get<std::string>());
        }
    }
    const std::pair<const char *, bool UserInfo::*> flags[] = {
        {"hasPassword", &UserInfo::hasPassword}, {"nicknameManual", &UserInfo::nicknameManual}};
    for (const auto &[key, field] : flags) {
        if (const auto it = map.find(key); it != map.end()) {
            if (!it->is_boolean())
                return fail(key);
            u.*field = it->get<bool>();
        }
    }
    return u;
}
