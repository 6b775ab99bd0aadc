#pragma once
// Opening and saving files through the platform's file dialog. The dialog is shown with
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

struct SaveFileRequest {
    QString title;
    QString fileName;  // the suggested name, in the dialog's starting folder
    QString filter;    // Qt's form: "PNG (*.png)"
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows the open-file dialog over parent and returns at once; done gets
    // the chosen paths (empty when cancelled). done is not called when parent
    // goes before the dialog ends.
    virtual void openFiles(QWidget *parent, const OpenFilesRequest &request,
                           std::function<void(const QStringList &paths)> done) = 0;

    // Shows the save-file dialog, window-modal to parent's window, and
    // returns at once; done gets the chosen path (empty when cancelled). The
    // dialog asks before it replaces a file and adds no suffix: a name typed
    // without an extension comes back as typed. done is called even when
    // parent has gone meanwhile (not when its window has).
    virtual void saveFile(QWidget *parent, const SaveFileRequest &request,
                          std::function<void(const QString &path)> done) = 0;

    static FileDialogs &current();
    static void install(std::shared_ptr<FileDialogs> dialogs);  // nullptr: the platform's own
};
