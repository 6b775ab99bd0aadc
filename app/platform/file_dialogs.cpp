#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QPointer>

namespace {

class NativeFileDialogs final : public FileDialogs {
public:
    void openFiles(QWidget *parent, const OpenFilesRequest &request,
                   std::function<void(const QStringList &)> done) override
    {
        auto *dialog = new QFileDialog(parent ? parent->window() : nullptr, request.title);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        if (!request.filter.isEmpty())
            dialog->setNameFilter(request.filter);
        QPointer<QWidget> owner(parent);
        auto answered = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [owner, done, answered](const QStringList &paths) {
            *answered = true;
            if (owner && done)
                done(paths);
        });
        QObject::connect(dialog, &QDialog::finished, dialog, [owner, done, answered](int) {
            if (!*answered && owner && done)
                done({});
        });
        dialog->open();
    }

    void saveFile(QWidget *parent, const SaveFileRequest &request,
                  std::function<void(const QString &)> done) override
    {
        QWidget *window = parent ? parent->window() : nullptr;
        auto *dialog = new QFileDialog(window, request.title);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setObjectName(QStringLiteral("save-file-dialog"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
        dialog->setDefaultSuffix(QString());
        if (!request.filter.isEmpty())
            dialog->setNameFilter(request.filter);
        if (!request.fileName.isEmpty())
            dialog->selectFile(request.fileName);
        auto answered = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, answered](const QString &path) {
            *answered = true;
            if (done)
                done(path);
        });
        QObject::connect(dialog, &QDialog::finished, dialog, [done, answered](int) {
            if (!*answered && done)
                done(QString());
        });
        dialog->open();
    }
};

std::shared_ptr<FileDialogs> &instance()
{
    static std::shared_ptr<FileDialogs> dialogs;
    return dialogs;
}

}  // namespace

FileDialogs &FileDialogs::current()
{
    if (!instance())
        instance() = std::make_shared<NativeFileDialogs>();
    return *instance();
}

void FileDialogs::install(std::shared_ptr<FileDialogs> dialogs) { instance() = std::move(dialogs); }
