# Build settings: server addresses and secrets. Defaults are harmless; release
# builds set the real values on the cmake command line. Never log these.
set(TAVLEN_API_BASE "http://127.0.0.1:8790" CACHE STRING "Account server base address")
set(TAVLEN_REPORT_BASE "http://127.0.0.1:8791" CACHE STRING "Analytics report service base address")
set(TAVLEN_REPORT_TOKEN "" CACHE STRING "Analytics report service token")
set(TAVLEN_USER_RECORD_KEY "tavlen-dev-user-record-key-0000" CACHE STRING "Key for the stored user record")
set(TAVLEN_PASSWORD_SALT "tavlen-dev-salt" CACHE STRING "Password hash salt")
set(TAVLEN_WECHAT_APP_ID "" CACHE STRING "WeChat open platform app id")
# The product web site (about page links, the QR picture, the consent pages):
# a secure address without a trailing slash; pages are this plus their path.
set(TAVLEN_SITE_BASE "https://tavlen.example.com" CACHE STRING "Product web site base address")
