# The web view library is looked for beside the executable and, in a build
# tree, where the build puts it (webview/CMakeLists.txt).
target_compile_definitions(tavlen_app PRIVATE TAVLEN_WEBVIEW_DIR="${CMAKE_BINARY_DIR}/webview")
