// A reply of the API server: the first byte picks the Content-Type, the rest
// is the body. The reader either refuses it or gives an object with an
// integer errcode and a text errmsg; a user_info in it is read whole or not
// at all, and a record that reads stores and reads back unchanged.
#include "fuzz_support.h"
#include "user/api_client.h"
#include "user/user_manager.h"

#include <iterator>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const kTypes[] = {"application/json", "application/json; charset=utf-8", "text/plain", "",
                                         "application/json; charset=ISO-8859-1", "application/x+json; charset=gbk",
                                         "text/html; charset=no-such"};
    if (size == 0)
        return 0;
    const QString contentType = QString::fromLatin1(kTypes[data[0] % std::size(kTypes)]);
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    ErrorInfo info;
    const auto reply = readApiReply(body, contentType, info);
    if (!reply)
        return 0;
    FUZZ_CHECK(reply->is_object());
    const auto code = reply->find("errcode");
    FUZZ_CHECK(code == reply->end() ? info.errcode == 0 : code->is_number_integer());
    // A sign-in takes only a token the server can be sent back.
    if (const auto token = reply->find("token"); token != reply->end() && token->is_string()) {
        const QString text = QString::fromStdString(token->get<std::string>());
        if (UserManager::_isUsableToken(text)) {
            FUZZ_CHECK(!text.isEmpty());
            for (const QChar c : text)
                FUZZ_CHECK(c.unicode() > 0x20 && c.unicode() < 0x7f);
        }
    }
    const auto user = reply->find("user_info");
    if (user == reply->end())
        return 0;

    UserManager::_userInfo.reset();
    const auto record = UserManager::_readServerUserInfo(*user, false);
    FUZZ_CHECK(UserManager::_userInfo == UserInfo());  // the reading fills a copy
    if (record)
        FUZZ_CHECK(UserInfo::fromMap(record->toMap()) == *record);
    const UserInfo patched = UserManager::_patchedUserInfo(UserInfo(), *user);  // accepts anything
    FUZZ_CHECK(UserManager::_userInfo == UserInfo());                          // on a copy
    if (record && !user->contains("id"))
        FUZZ_CHECK(record->id == 0 && patched.id == 0);  // no id: nobody signs in
    UserManager::_applyUserInfoPatch(*user);
    UserManager::_userInfo.reset();
    return 0;
}
