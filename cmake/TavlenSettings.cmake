# Build settings: server addresses and secrets. Defaults are harmless; release
# builds set the real values on the cmake command line. Never log these.
set(TAVLEN_API_BASE "http://127.0.0.1:8790" CACHE STRING "Account server base address")
set(TAVLEN_REPORT_BASE "http://127.0.0.1:8791" CACHE STRING "Analytics report service base address")
set(TAVLEN_REPORT_TOKEN "" CACHE STRING "Analytics report service token")
set(TAVLEN_USER_RECORD_KEY "tavlendevuserrecordkey0000000000" CACHE STRING "Key for the stored user record")
set(TAVLEN_PASSWORD_SALT "tavlen-dev-salt" CACHE STRING "Password hash salt")
set(TAVLEN_WECHAT_APP_ID "" CACHE STRING "WeChat open platform app id")
# The name a downloaded installer's signing certificate must carry before it
# runs (Windows); empty: no update installer is ever started.
set(TAVLEN_INSTALLER_PUBLISHER "" CACHE STRING "Publisher name of signed update installers")
# The signing certificates a downloaded installer may carry, pinned: the
# SHA-256 of the leaf certificate (its thumbprint) or of its public key
# (SubjectPublicKeyInfo), 64 hexadecimal digits each, separated by ";". Empty:
# no update installer is ever started, as with an empty publisher.
set(TAVLEN_INSTALLER_CERT_SHA256 "" CACHE STRING "Pinned SHA-256 of the update installers' signing certificate or key")
foreach(_tavlen_pin IN LISTS TAVLEN_INSTALLER_CERT_SHA256)
  if(NOT _tavlen_pin MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "TAVLEN_INSTALLER_CERT_SHA256 must be SHA-256 values of 64 hexadecimal digits, separated by ;")
  endif()
  string(LENGTH "${_tavlen_pin}" _tavlen_pin_length)
  if(NOT _tavlen_pin_length EQUAL 64)
    message(FATAL_ERROR "TAVLEN_INSTALLER_CERT_SHA256 must be SHA-256 values of 64 hexadecimal digits, separated by ;")
  endif()
endforeach()
# The largest installer a download accepts, in bytes.
set(TAVLEN_INSTALLER_MAX_BYTES "536870912" CACHE STRING "Largest update installer a download accepts (bytes)")
if(NOT TAVLEN_INSTALLER_MAX_BYTES MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "TAVLEN_INSTALLER_MAX_BYTES must be a positive number of bytes")
endif()
# Build folders made before the key had to be 32 letters and digits keep the
# old dev default in their cache: move them to the new one.
if(TAVLEN_USER_RECORD_KEY STREQUAL "tavlen-dev-user-record-key-0000")
  set(TAVLEN_USER_RECORD_KEY "tavlendevuserrecordkey0000000000" CACHE STRING "Key for the stored user record" FORCE)
endif()

# A malformed value would only show at run time (a record nobody can read, a
# hash no server knows, requests that go nowhere): stop here instead. The
# messages name the setting, never its value.
if(NOT TAVLEN_USER_RECORD_KEY MATCHES "^[a-z0-9]+$")
  message(FATAL_ERROR "TAVLEN_USER_RECORD_KEY must be 32 lower-case letters and digits")
endif()
string(LENGTH "${TAVLEN_USER_RECORD_KEY}" _tavlen_key_length)
if(NOT _tavlen_key_length EQUAL 32)
  message(FATAL_ERROR "TAVLEN_USER_RECORD_KEY must be 32 lower-case letters and digits")
endif()
string(LENGTH "${TAVLEN_PASSWORD_SALT}" _tavlen_salt_length)
if(NOT _tavlen_salt_length EQUAL 15 OR NOT TAVLEN_PASSWORD_SALT MATCHES "^[!-~]+$")
  message(FATAL_ERROR "TAVLEN_PASSWORD_SALT must be 15 printable ASCII characters")
endif()
# https and a host; plain http only to this machine (the dev build and tests).
if(NOT TAVLEN_API_BASE MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?$"
   AND NOT TAVLEN_API_BASE MATCHES "^http://(127\\.0\\.0\\.1|localhost)(:[0-9]+)?$")
  message(FATAL_ERROR "TAVLEN_API_BASE must be https://<host>[:port] (http only to 127.0.0.1 or localhost), without a path")
endif()
# The report token authorises the usage reports: none (the dev build) or 48
# lower-case hexadecimal digits. The report service: as the API server.
if(NOT TAVLEN_REPORT_TOKEN STREQUAL "" AND NOT TAVLEN_REPORT_TOKEN MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "TAVLEN_REPORT_TOKEN must be empty or 48 lower-case hexadecimal digits")
endif()
string(LENGTH "${TAVLEN_REPORT_TOKEN}" _tavlen_token_length)
if(NOT _tavlen_token_length EQUAL 0 AND NOT _tavlen_token_length EQUAL 48)
  message(FATAL_ERROR "TAVLEN_REPORT_TOKEN must be empty or 48 lower-case hexadecimal digits")
endif()
if(NOT TAVLEN_REPORT_BASE MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?$"
   AND NOT TAVLEN_REPORT_BASE MATCHES "^http://(127\\.0\\.0\\.1|localhost)(:[0-9]+)?$")
  message(FATAL_ERROR "TAVLEN_REPORT_BASE must be https://<host>[:port] (http only to 127.0.0.1 or localhost), without a path")
endif()
# The product web site (about page links, the QR picture, the consent pages):
# a secure address without a trailing slash; pages are this plus their path.
set(TAVLEN_SITE_BASE "https://tavlen.example.com" CACHE STRING "Product web site base address")
if(NOT TAVLEN_SITE_BASE MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*[A-Za-z0-9._~-])?$")
  message(FATAL_ERROR "TAVLEN_SITE_BASE must be https://<host>[:port][/path], without a trailing slash")
endif()
# The sign-in helper's hosts: bare host names it reaches over https (the
# account server's WeChat sign-in page, the maker's redirect page, the WeChat
# open platform). The defaults lead nowhere.
set(TAVLEN_ACCOUNT_SERVER_HOST "account.tavlen.invalid" CACHE STRING "Account server host of the sign-in helper")
set(TAVLEN_REDIRECT_PAGE_HOST "redirect.tavlen.invalid" CACHE STRING "Host of the sign-in redirect page")
set(TAVLEN_WECHAT_OPEN_HOST "open.weixin.invalid" CACHE STRING "Host of the WeChat open platform pages")
foreach(_tavlen_host TAVLEN_ACCOUNT_SERVER_HOST TAVLEN_REDIRECT_PAGE_HOST TAVLEN_WECHAT_OPEN_HOST)
  if(NOT ${_tavlen_host} MATCHES "^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$")
    message(FATAL_ERROR "${_tavlen_host} must be a bare host name: no scheme, path, port or blank")
  endif()
endforeach()
if(NOT TAVLEN_WECHAT_APP_ID STREQUAL "" AND NOT TAVLEN_WECHAT_APP_ID MATCHES "^wx[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
  message(FATAL_ERROR "TAVLEN_WECHAT_APP_ID must be empty or \"wx\" and 16 lower-case hexadecimal digits")
endif()
# The published privacy rules of the four advertising kits that the touch and
# TV builds' disclosure list links to (in the list's order). Secure addresses;
# the defaults lead nowhere.
set(TAVLEN_ADSET_POLICY_URL "https://adset.invalid/privacy" CACHE STRING "Privacy rules of the adSet mediation kit")
set(TAVLEN_YOULIANGHUI_POLICY_URL "https://youlianghui.invalid/privacy" CACHE STRING "Privacy rules of the Youlianghui kit")
set(TAVLEN_KUAISHOU_POLICY_URL "https://kuaishou.invalid/privacy" CACHE STRING "Privacy rules of the Kuaishou Alliance kit")
set(TAVLEN_PANGLE_POLICY_URL "https://pangle.invalid/privacy" CACHE STRING "Privacy rules of the Pangle / GroMore kit")
foreach(_tavlen_url TAVLEN_ADSET_POLICY_URL TAVLEN_YOULIANGHUI_POLICY_URL TAVLEN_KUAISHOU_POLICY_URL TAVLEN_PANGLE_POLICY_URL)
  if(NOT ${_tavlen_url} MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/%-]*)?$")
    message(FATAL_ERROR "${_tavlen_url} must be an https address without query or blanks")
  endif()
endforeach()
