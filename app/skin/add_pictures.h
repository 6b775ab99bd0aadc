#pragma once
// Adding pictures to the custom picture list: a source chooser, then built-in
// theme pictures from a grid, picture files copied into the picture pool, or
// a web address in a small form. Every route ends in
// SettingsManager::addImageSkins, which stores the list at once.
#include "settings/image_skin_item.h"
#include "settings/theme_assets.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <set>

class AppSegmentedControl;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

enum class AddImageSource { preset = 0, local = 1, web = 2 };

// Runs the flow; onDone runs when it ends, whether anything was added or not.
void showAddSkinPage(QWidget *context, std::function<void()> onDone);

// The source, or none when the chooser was closed.
void showAddImageSourceChooser(QWidget *context, std::function<void(std::optional<AddImageSource>)> done);

// The number added (0 when closed without adding).
void showPresetImagePicker(QWidget *context, std::function<void(int added)> done);

// The number added, once the list is stored; done is not called when the
// picture pool cannot be made. A failed list write adds nothing: a tip says
// so and the copies made for it are deleted.
void pickAndAddLocalImages(QWidget *context, std::function<void(int added)> done);

// The web form; done runs once it has closed.
void showAddSkinDialog(QWidget *context, std::function<void()> done);

namespace AddPictures {

// The open-file dialog's filter, in Qt's form.
QString imageFilter();
// A picked file is taken when its content reads as BMP, GIF, JPEG or PNG and
// it holds at most 50 MB.
inline constexpr qint64 kMaxPictureBytes = 50LL * 1024 * 1024;
bool isAcceptablePicture(const QString &path);
// An address the web form accepts: http or https with a host.
bool isWebPictureAddress(const QString &text);

}  // namespace AddPictures

// Opens the file dialog, then checks the picked files and copies the
// acceptable ones into the picture pool on a worker thread, while a dialog
// counts the copies, and hands over the pool paths of the copies (empty when
// cancelled); none when the pool cannot be made. A tip says how many files
// were skipped.
void _pickLocalImagePaths(QWidget *context, std::function<void(std::optional<QStringList>)> done);

// The grid of built-in theme pictures with its category row.
class PresetImagePickerContent : public QWidget {
    Q_OBJECT
public:
    explicit PresetImagePickerContent(std::function<void(bool)> onSelectionChanged, QWidget *parent = nullptr);
    ThemeCategory category() const { return m_category; }
    void setCategory(ThemeCategory category);
    const std::set<QString> &selectedUrls() const { return m_selected; }
    bool hasSelection() const { return !m_selected.empty(); }
    // Tapping a picture theme's tile.
    void _toggle(const ThemeItem &theme);
    // Adds the selected pictures in theme-table order; the number added.
    int addSelectedImages();
    // The same, done once the list is stored (or its write failed: nothing
    // added then, and the error's text).
    void addSelectedImagesStored(std::function<void(int added, const QString &error)> done);
    QList<QWidget *> tiles() const { return m_tiles; }
    AppSegmentedControl *categoryBar() const { return m_bar; }
    // The five categories that have pictures, in the bar's order.
    static QList<ThemeCategory> pictureCategories();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<ImageSkinItem> selectedItems() const;
    void rebuild();
    void layoutTiles();
    ThemeCategory m_category;
    std::set<QString> m_selected;
    std::function<void(bool)> m_onSelectionChanged;
    AppSegmentedControl *m_bar = nullptr;
    QWidget *m_grid = nullptr;
    QList<QWidget *> m_tiles;
};

// The web form: a web address or picture files picked from this computer.
struct AddSkinFormData {
    QString url;
    QStringList localPaths;  // pool copies
    int selectedSource = 0;  // 0 web, 1 local
};

class AddSkinWidget : public QWidget {
    Q_OBJECT
public:
    explicit AddSkinWidget(QWidget *parent = nullptr);
    ~AddSkinWidget() override;
    AddSkinFormData &data() { return m_data; }
    void setSource(int source);
    void showPhotoPicker();
    // Shown under the address when OK finds no http or https address.
    void showAddressError(bool on);
    // The same line telling that the list could not be written.
    void showSaveError(const QString &error);
    QString localTitle() const;
    // Adding took the picked copies over: they are no longer the form's to delete.
    void releaseCopies() { m_data.localPaths.clear(); }

    QRadioButton *webRadio() const { return m_web; }
    QRadioButton *localRadio() const { return m_local; }
    QLineEdit *urlField() const { return m_url; }
    QPushButton *selectButton() const { return m_select; }
    QLabel *localLabel() const { return m_localLabel; }
    QLabel *errorLabel() const { return m_error; }

private:
    void refresh();
    void dropCopies();
    AddSkinFormData m_data;
    QRadioButton *m_web = nullptr;
    QRadioButton *m_local = nullptr;
    QLineEdit *m_url = nullptr;
    QPushButton *m_select = nullptr;
    QLabel *m_localLabel = nullptr;
    QLabel *m_error = nullptr;
};

// Adds what the form holds; the number added. A web address that is not
// http or https with a host adds nothing and returns -1.
int _saveAddSkinData(AddSkinFormData &data);
