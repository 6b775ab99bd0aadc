#pragma once
// Opening files through the platform's file dialog. The dialog is shown with
// QFileDialog::open and answers through its signals, so the event loop (and
// the clock) keeps running while it is open. Tests install a fake with
// FileDialogs::install (tests/fakes/fake_file_dialogs.h).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

struct OpenFilesRequest {
    QString title;
    QString filter;  // Qt's form: "Images (*.png *.jpg)"
    bool multiple = false;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows the open-file dialog over parent and returns at once; done gets
    // the chosen paths (empty when cancelled). done is not called when parent
    // goes before the dialog ends.
    virtual void openFiles(QWidget *parent, const OpenFilesRequest &request,
                           std::function<void(const QStringList &paths)> done) = 0;

    static FileDialogs &current();
    static void install(std::shared_ptr<FileDialogs> dialogs);  // nullptr: the platform's own
};
