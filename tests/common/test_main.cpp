// Shared main of every test executable: a QApplication (offscreen unless the
// test runs under Xvfb) and GoogleTest/GoogleMock.
#include "common/test_support.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does: the web view's engine may be loaded by a test.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestSupport::Environment);
    return RUN_ALL_TESTS();
}
