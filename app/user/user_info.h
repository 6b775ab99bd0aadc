#pragma once
// The signed-in user's record: what the account screens show, the id the
// statistics send and the focus records are keyed by. Signed in exactly when
// id > 0. The token is not part of it: the settings store keeps that.
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

struct UserInfo {
    qint64 id = 0;
    QString nickname;  // as the server sends it: Base64 of the UTF-8 name, or as typed
    QString headimg;
    QString email;
    QString phone;
    QString weixinId;
    QString qq;
    bool hasPassword = false;
    bool nicknameManual = false;

    // The stored form's object: "id", "nickname", "headimg", "email", "phone",
    // "weixinId", "qq", "hasPassword", "nicknameManual", in this order.
    nlohmann::ordered_json toMap() const;
    // Reads that object back: id an integer, six texts, two bools (absent:
    // the signed-out value); any other type fails the whole reading (nullopt,
    // with the key that failed in *error).
    static std::optional<UserInfo> fromMap(const nlohmann::ordered_json &map, QString *error = nullptr);
    void reset() { *this = UserInfo(); }

    bool operator==(const UserInfo &) const = default;
};
