# The Windows platform layer (Win32 + standard library) and, in the x86_64
# build, its tests under wine.
set(_pw ${CMAKE_SOURCE_DIR}/app/platform/windows)
add_library(tavlen_platform_win STATIC ${_pw}/windows_platform.cpp ${_pw}/windows_platform.h
            ${_pw}/single_instance_win.cpp ${_pw}/single_instance_win.h
            ${_pw}/windows_battery.cpp ${_pw}/windows_battery.h
            ${_pw}/windows_data_protection.cpp ${_pw}/windows_data_protection.h
            ${_pw}/mci_sound_player.cpp ${_pw}/mci_sound_player.h
            ${_pw}/mf_media_reader.cpp ${_pw}/mf_media_reader.h
            ${_pw}/wave_out_stream.cpp ${_pw}/wave_out_stream.h
            ${_pw}/windows_aes.cpp ${_pw}/windows_aes.h
            ${_pw}/windows_hardware_queries.cpp ${_pw}/windows_hardware_queries.h
            ${_pw}/installer_trust_win.cpp ${_pw}/installer_trust_win.h
            ${_pw}/windows_motion.cpp ${_pw}/windows_motion.h
            ${CMAKE_SOURCE_DIR}/app/platform/battery_status.cpp ${CMAKE_SOURCE_DIR}/app/platform/battery_status.h
            ${CMAKE_SOURCE_DIR}/app/platform/platform.h)
target_include_directories(tavlen_platform_win PUBLIC ${CMAKE_SOURCE_DIR}/app)
target_compile_definitions(tavlen_platform_win PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
target_link_libraries(tavlen_platform_win PUBLIC shell32 user32 advapi32 crypt32 winmm bcrypt wintrust version
                      mfuuid ole32)

if(TAVLEN_WIN_TESTS)
  set(_tw ${CMAKE_SOURCE_DIR}/tests/windows)
  # A tiny program the process-start test runs: writes its arguments to a file.
  add_executable(tavlen_win_args_echo ${_tw}/args_echo.cpp)
  target_compile_definitions(tavlen_win_args_echo PRIVATE UNICODE _UNICODE)
  target_link_options(tavlen_win_args_echo PRIVATE -municode)
  set_target_properties(tavlen_win_args_echo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

  # A later main instance, for the hand-over test.
  add_executable(tavlen_win_second_instance ${_tw}/second_instance.cpp)
  target_link_libraries(tavlen_win_second_instance PRIVATE tavlen_platform_win)
  target_link_options(tavlen_win_second_instance PRIVATE -municode)
  set_target_properties(tavlen_win_second_instance PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

  # A widget window in a process of its own, for the close-by-handle test.
  add_executable(tavlen_win_widget_window ${_tw}/widget_window.cpp)
  target_compile_definitions(tavlen_win_widget_window PRIVATE UNICODE _UNICODE)
  target_link_options(tavlen_win_widget_window PRIVATE -municode)
  set_target_properties(tavlen_win_widget_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

  # A stand-in for wmic: prints canned output in pieces.
  add_executable(tavlen_win_canned_output ${_tw}/canned_output.cpp)
  set_target_properties(tavlen_win_canned_output PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

  add_executable(test_platform_win ${_tw}/platform_win_test.cpp ${_tw}/single_instance_win_test.cpp ${_tw}/autostart_win_test.cpp
                 ${_tw}/battery_win_test.cpp ${_tw}/data_protection_win_test.cpp
                 ${_tw}/hardware_queries_win_test.cpp ${_tw}/mci_sound_player_win_test.cpp
                 ${_tw}/mf_media_reader_win_test.cpp
                 ${_tw}/aes_win_test.cpp ${_tw}/motion_win_test.cpp ${_tw}/installer_trust_win_test.cpp
                 ${_tw}/window_close_win_test.cpp ${_tw}/window_style_win_test.cpp
                 ${_tw}/product_name_win_test.cpp ${_tw}/product_name_test.rc)
  target_compile_definitions(test_platform_win PRIVATE
    TAVLEN_WIN_TEST_MP3=L"Z:${CMAKE_SOURCE_DIR}/assets/sounds/bim/0.mp3"
    TAVLEN_WIN_TEST_CLIP=L"Z:${CMAKE_SOURCE_DIR}/tests/fixtures/moment/clip.mp4")
  target_link_libraries(test_platform_win PRIVATE tavlen_platform_win GTest::gtest_main)
  # Copies of a small program signed at build time (osslsigncode) under a test root.
  set(_signed ${CMAKE_BINARY_DIR}/tests/signed_installers)
  add_custom_command(OUTPUT ${_signed}/signed.exe ${_signed}/foreign.exe ${_signed}/tampered.exe ${_signed}/unsigned.exe
                            ${_signed}/root.pem ${_signed}/root2.pem ${_signed}/impostor.exe ${_signed}/publisher.sha256
                     COMMAND ${_tw}/make_signed_installers.sh $<TARGET_FILE:tavlen_win_args_echo> ${_signed}
                     DEPENDS tavlen_win_args_echo ${_tw}/make_signed_installers.sh VERBATIM)
  add_custom_target(tavlen_win_signed_installers DEPENDS ${_signed}/signed.exe)
  target_compile_definitions(test_platform_win PRIVATE TAVLEN_WIN_SIGNED_DIR=L"Z:${_signed}")
  add_dependencies(test_platform_win tavlen_win_args_echo tavlen_win_second_instance tavlen_win_canned_output
                   tavlen_win_widget_window
                   tavlen_win_signed_installers)
  # Under Xvfb, wine has a display: windows can be made and monitors listed;
  # a private PulseAudio server gives MCI a sound output.
  tavlen_add_wine_test(test_platform_win WRAPPER ${CMAKE_SOURCE_DIR}/tests/audio_playback/with_pulseaudio.sh)
endif()
