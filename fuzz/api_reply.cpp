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
    const auto user = reply->find("user_info");
    if (user == reply->end())
        return 0;

    UserManager::_userInfo.reset();
    const auto record = UserManager::_readServerUserInfo(*user, false);
    FUZZ_CHECK(UserManager::_userInfo == UserInfo());  // the reading fills a copy
    if (record)
        FUZZ_CHECK(UserInfo::fromMap(record->toMap()) == *record);
    UserManager::_applyUserInfoPatch(*user);  // accepts anything
    UserManager::_userInfo.reset();
    return 0;
}
