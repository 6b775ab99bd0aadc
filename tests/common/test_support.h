#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace TestSupport {

// Registered once per test executable: points the folders at a temporary
// directory and resets static services between tests.
class Environment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Each area adds a reset for its static services; every test fixture that
// derives from IsolatedTest runs them all before and after the test.
void addReset(std::function<void()> reset);
void resetAll();

// A fresh application-support and temporary folder for each test.
class IsolatedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString appSupport() const;
    QString tempDir() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Spins the event loop until pred is true or timeoutMs passes.
bool waitFor(const std::function<bool()> &pred, int timeoutMs = 5000);

// The repository's tests/fixtures folder.
QString fixturePath(const QString &name);

// A user of its own for a started Tavlen process, inside folder: a runtime
// folder (owner only, as the system makes it), home, config, data and cache.
// Makes the folders and returns the system environment pointed at them, with
// the sanitizer's leak check off.
QProcessEnvironment privateUserEnvironment(const QTemporaryDir &folder);

}  // namespace TestSupport
