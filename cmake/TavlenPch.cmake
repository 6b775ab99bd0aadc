# Precompiled headers: the standard and Qt headers most sources include are
# compiled once per build instead of once per source.
#
#   tavlen_precompile_app_headers(<target>)   tavlen_app's headers, its own PCH (its private
#                                             definitions keep other targets from sharing it)
#   tavlen_precompile_test_headers(<target>)  the tests' (tavlen_app's + GoogleTest)
#   tavlen_reuse_headers(<target> <from>)     <target> uses <from>'s PCH (same flags)
#
# TAVLEN_PCH=OFF turns them off (every source then includes what it names).
# With ccache as the compiler launcher, -fpch-preprocess lets it see the PCH;
# ccache also needs sloppiness pch_defines,time_macros (CCACHE_SLOPPINESS).
option(TAVLEN_PCH "Precompiled headers for the Qt and standard headers" ON)

set(TAVLEN_PCH_APP_HEADERS
  <algorithm> <cmath> <functional> <limits> <memory> <optional> <string> <vector>
  <QtGlobal> <QObject> <QPointer> <QString> <QStringList> <QList> <QHash> <QByteArray> <QDebug>
  <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QUrl> <QLocale> <QTimer> <QFuture> <QPromise>
  <QWidget> <QPainter> <QPainterPath> <QImage> <QFont> <QFontMetricsF> <QColor> <QKeyEvent> <QMouseEvent>
  <QLabel> <QAbstractButton> <QPushButton> <QBoxLayout> <QScrollArea> <QVariantAnimation>)
set(TAVLEN_PCH_TEST_HEADERS ${TAVLEN_PCH_APP_HEADERS} <gtest/gtest.h> <QApplication> <QTemporaryDir>)

if(TAVLEN_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()

function(tavlen_precompile_app_headers target)
  if(TAVLEN_PCH)
    target_precompile_headers(${target} PRIVATE ${TAVLEN_PCH_APP_HEADERS})
  endif()
endfunction()

function(tavlen_precompile_test_headers target)
  if(TAVLEN_PCH)
    target_precompile_headers(${target} PRIVATE ${TAVLEN_PCH_TEST_HEADERS})
  endif()
endfunction()

# <target> needs every compile definition <from> has, with the same value
# (GCC ignores the PCH otherwise, -Winvalid-pch says so); more are fine. Clang
# refuses such a PCH outright, so with clang each target parses the headers.
function(tavlen_reuse_headers target from)
  if(TAVLEN_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
