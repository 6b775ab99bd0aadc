#pragma once
// The file dialog replaced: records each request and answers it at once with
// the paths set for it (empty: cancelled), or holds it until answer().
#include "platform/file_dialogs.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class FakeFileDialogs : public FileDialogs {
public:
    // Installs a fresh fake; the real dialogs come back at the test's end.
    static std::shared_ptr<FakeFileDialogs> install();

    void openFiles(QWidget *parent, const OpenFilesRequest &request,
                   std::function<void(const QStringList &)> done) override;
    // Answers with the first path of the answer in turn (none: cancelled).
    void saveFile(QWidget *parent, const SaveFileRequest &request,
                  std::function<void(const QString &)> done) override;

    // What the next dialogs answer, in turn (the last repeats); none: cancelled.
    QList<QStringList> answers;
    // Hold each dialog open until answer() is called.
    bool hold = false;
    void answer(const QStringList &paths);

    QList<OpenFilesRequest> requests;
    QList<SaveFileRequest> saveRequests;

private:
    QPointer<QWidget> m_parent;
    std::function<void(const QStringList &)> m_pending;
    bool m_pendingIgnoresParent = false;
    int m_answered = 0;
};
