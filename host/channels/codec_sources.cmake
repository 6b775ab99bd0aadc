# The parts of the channel layer that native plug-ins share: the codec, the
# C plug-in interface and the native side of the channels. Standard library
# only, so the Windows plug-in builds compile them too.
set(TAVLEN_CODEC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/encodable_value.h
  ${CMAKE_CURRENT_LIST_DIR}/standard_codec.h
  ${CMAKE_CURRENT_LIST_DIR}/standard_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_serializer.h
  ${CMAKE_CURRENT_LIST_DIR}/map_serializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin_api.h
  ${CMAKE_CURRENT_LIST_DIR}/plugin_channels.h
  ${CMAKE_CURRENT_LIST_DIR}/plugin_channels.cpp)
set(TAVLEN_CODEC_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
