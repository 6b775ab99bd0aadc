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
    if (done && m_parent)
        done(paths);
}
