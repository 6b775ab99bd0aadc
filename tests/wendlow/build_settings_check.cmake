# The sign-in helper's build settings are checked when configuring: each case
# runs the settings file with one value and expects it to pass or to stop.
# Usage: cmake -DSETTINGS=cmake/TavlenSettings.cmake -P build_settings_check.cmake
set(cases
  "TAVLEN_ACCOUNT_SERVER_HOST=account.example.com|ok"
  "TAVLEN_ACCOUNT_SERVER_HOST=api-2.example.com|ok"
  "TAVLEN_ACCOUNT_SERVER_HOST=https://account.example.com|fail"
  "TAVLEN_ACCOUNT_SERVER_HOST=account.example.com/v1|fail"
  "TAVLEN_ACCOUNT_SERVER_HOST=account.example.com:443|fail"
  "TAVLEN_ACCOUNT_SERVER_HOST=|fail"
  "TAVLEN_REDIRECT_PAGE_HOST=red irect.example.com|fail"
  "TAVLEN_REDIRECT_PAGE_HOST=-bad.example.com|fail"
  "TAVLEN_WECHAT_OPEN_HOST=open.example.com.|fail"
  "TAVLEN_WECHAT_OPEN_HOST=user@open.example.com|fail"
  "TAVLEN_WECHAT_APP_ID=|ok"
  "TAVLEN_WECHAT_APP_ID=wx0123456789abcdef|ok"
  "TAVLEN_WECHAT_APP_ID=wx0123456789ABCDEF|fail"
  "TAVLEN_WECHAT_APP_ID=wx0123456789abcde|fail"
  "TAVLEN_WECHAT_APP_ID=wx0123456789abcdef0|fail"
  "TAVLEN_WECHAT_APP_ID=ab0123456789abcdef|fail")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 assignment)
  list(GET parts 1 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} "-D${assignment}" -P ${SETTINGS}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE output)
  if(status EQUAL 0)
    set(got ok)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "${assignment}: expected ${expected}, got ${got}\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} build setting case(s) wrong")
endif()
