#include "fakes/fake_file_dialogs.h"

#include "common/test_support.h"

std::shared_ptr<FakeFileDialogs> FakeFileDialogs::install()
{
    static const bool registered = [] {
        TestSupport::addReset([] { FileDialogs::install(nullptr); });
        return true;
    }();
    (void)registered;
    auto fake = std::make_shared<FakeFileDialogs>();
    FileDialogs::install(fake);
    return fake;
}

void FakeFileDialogs::openFiles(QWidget *parent, const OpenFilesRequest &request,
                                std::function<void(const QStringList &)> done)
{
    requests << request;
    m_parent = parent;
    m_pendingIgnoresParent = false;
    m_pending = std::move(done);
    if (hold)
        return;
    answer(answers.isEmpty() ? QStringList() : answers.value(std::min<int>(m_answered, int(answers.size()) - 1)));
}

void FakeFileDialogs::answer(const QStringList &paths)
{
    ++m_answered;
    auto done = std::move(m_pending);
    m_pending = nullptr;
    if (done && (m_parent || m_pendingIgnoresParent))
        done(paths);
}

void FakeFileDialogs::saveFile(QWidget *parent, const SaveFileRequest &request,
                               std::function<void(const QString &)> done)
{
    saveRequests << request;
    m_parent = parent;
    m_pendingIgnoresParent = true;
    m_pending = [done](const QStringList &paths) { done(paths.value(0)); };
    if (hold)
        return;
    answer(answers.isEmpty() ? QStringList() : answers.value(std::min<int>(m_answered, int(answers.size()) - 1)));
}
