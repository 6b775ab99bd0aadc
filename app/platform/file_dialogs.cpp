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
