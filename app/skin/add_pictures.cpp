#include "skin/add_pictures.h"

#include "design/app_icons.h"
#include "design/app_segmented_control.h"
#include "design/desktop_dialog_frame.h"
#include "design/settings_page_theme.h"
#include "flip_clock/card_painting.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "shell/app_services.h"
#include "platform/clock.h"
#include "platform/assets.h"
#include "platform/file_dialogs.h"
#include "settings/json_file_store.h"
#include "settings/local_image_store.h"
#include "settings/settings_manager.h"
#include "skin/carousel_settings.h"
#include "skin/skin_painting.h"
#include "skin/skin_widgets.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPromise>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

using SM = SettingsManager;
constexpr quint32 kAccent = SettingsPageTheme::accent;
constexpr AppIcons::Icon kCollections = 0xe3b6;
constexpr AppIcons::Icon kAddPhoto = 0xe43e;
constexpr AppIcons::Icon kLink = 0xe157;

QLabel *text(const QString &t, QWidget *parent, int px, int weight = QFont::Normal, quint32 colour = 0xFF202B3C)
{
    return SkinWidgets::label(t, parent, px, weight, colour);
}

// Runs done with the dialog's value once it has closed.
void whenClosed(const QFuture<QVariant> &dialog, std::function<void(QVariant)> done)
{
    QFuture<QVariant>(dialog).then(QCoreApplication::instance(), [done](QFuture<QVariant> f) {
        QVariant value;
        if (f.resultCount() > 0)
            value = f.result();
        if (done)
            done(value);
    });
}

// One source row of the chooser.
class SourceRow : public SkinTapTarget {
public:
    SourceRow(AppIcons::Icon icon, const QString &title, const QString &subtitle, std::function<void()> onTap,
              QWidget *parent)
        : SkinTapTarget(std::move(onTap), parent), m_icon(icon)
    {
        setMinimumHeight(72);
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(66, 10, 40, 10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(text(title, this, 15, QFont::DemiBold));
        QLabel *sub = text(subtitle, this, 12, QFont::Normal, SettingsPageTheme::listSubtitle);
        sub->setWordWrap(true);
        sub->setMaximumHeight(sub->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(sub);
        l->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus() || underMouse())
            p.fillRect(rect(), argb(0x0A2374D9));
        const QRectF tile(14, (height() - 42) / 2.0, 42, 42);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(0x1A2374D9));
        p.drawRoundedRect(tile, 12, 12);
        AppIcons::paint(p, tile, m_icon, 22, argb(kAccent));
        AppIcons::paint(p, QRectF(width() - 34, 0, 24, height()), AppIcons::chevronRight, 20,
                        argb(SettingsPageTheme::hint));
    }

private:
    AppIcons::Icon m_icon;
};

// One tile of the preset grid.
// An added picture's tile is disabled: it takes no taps.
class PresetTile : public SkinTapTarget {
public:
    PresetTile(const ThemeItem &theme, bool added, std::function<void()> onTap, QWidget *parent)
        : SkinTapTarget(std::move(onTap), parent), m_theme(theme), m_added(added)
    {
        if (added) {
            setCursor(Qt::ArrowCursor);
            setFocusPolicy(Qt::NoFocus);
        }
        setEnabled(!added);
        setAccessibleName(added ? S::current().added() : S::current().select());
    }
    void setSelected(bool on)
    {
        m_selected = on;
        m_fade.setSelected(on);
    }
    const SelectionFade &selectionFade() const { return m_fade; }
    bool isSelected() const { return m_selected; }
    bool isAdded() const { return m_added; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath clip;
        clip.addRoundedRect(r, 10, 10);
        p.save();
        p.setClipPath(clip);
        const QImage picture = SkinPainting::picture(Assets::path(m_theme.backgroundImage), 420);
        if (!picture.isNull()) {
            SkinPainting::cover(p, r, picture);
        } else {
            p.fillRect(r, argb(m_theme.backgroundColor));
        }
        if (m_added) {
            p.fillRect(r, argb(0x1F000000));
            QFont f = font();
            f.setPixelSize(11);
            f.setWeight(QFont::Medium);
            const QString label = S::current().added();
            const QRectF badge(r.left() + 6, r.top() + 6, QFontMetricsF(f).horizontalAdvance(label) + 28, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(argb(0x99000000));
            p.drawRoundedRect(badge, 10, 10);
            AppIcons::paint(p, QRectF(badge.left() + 4, badge.top(), 16, 20), AppIcons::check, 13, Qt::white);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(badge.adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
        }
        SkinPainting::selectionCheck(p, QRectF(r.right() - 30, r.bottom() - 30, 24, 24), 16, m_fade.amount());
        p.restore();
        SkinPainting::selectionBorder(p, r, 10, m_fade.amount());
    }

private:
    ThemeItem m_theme;
    bool m_added;
    bool m_selected = false;
    SelectionFade m_fade{this, 150, false};
};

QList<ImageSkinItem> localItems(const QStringList &paths)
{
    QList<ImageSkinItem> items;
    for (const QString &path : paths)
        items << ImageSkinItem{SkinType::local, path};
    return items;
}

int addLocal(const QStringList &paths)
{
    const QList<ImageSkinItem> items = localItems(paths);
    return items.isEmpty() ? 0 : SM::addImageSkins(items);
}

// The error text of a failed list write.
QString writeError(const QFuture<int> &failed)
{
    try {
        QFuture<int>(failed).waitForFinished();
    } catch (const SettingsWriteError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Adds the entries and runs done once the list is stored: with the number
// added, or with the write's error (nothing added then).
void addStored(const QList<ImageSkinItem> &items, QObject *context,
               std::function<void(int added, const QString &error)> done)
{
    SM::addImageSkinsStored(items).then(context, [done](QFuture<int> stored) {
        const QString error = writeError(stored);
        if (done)
            done(error.isEmpty() && stored.resultCount() > 0 ? stored.result() : 0, error);
    });
}

// The line that counts the copies while picked files are copied.
class CopyProgress : public QWidget {
public:
    explicit CopyProgress(int total) : m_total(total)
    {
        setObjectName(QStringLiteral("copy-progress-view"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 8, 16, 8);
        column->setSpacing(8);
        m_line = text(QString(), this, 14);
        m_line->setObjectName(QStringLiteral("copy-progress"));
        column->addWidget(m_line);
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, std::max(1, total));
        m_bar->setTextVisible(false);
        m_bar->setFixedHeight(6);
        column->addWidget(m_bar);
        column->addStretch(1);
        setDone(0);
    }
    void setDone(int done)
    {
        m_line->setText(S::current().picturesCopied(done, m_total));
        m_bar->setValue(done);
    }

private:
    int m_total;
    QLabel *m_line;
    QProgressBar *m_bar;
};

// Checks the picked files and copies the pictures among them into the pool on
// a worker thread, with a dialog that counts the copies over context; done
// (on the event loop) gets the pool paths, or none when the pool could not be
// made. Copies whose context has gone are deleted again.
void copyPicked(QWidget *context, const QStringList &picked, std::function<void(std::optional<QStringList>)> done)
{
    const int total = int(picked.size());
    QPointer<CopyProgress> view;
    if (context) {
        view = new CopyProgress(total);
        CommonDialogOptions o;
        o.title = S::of(context).addImages();
        o.height = 64;
        o.showActions = false;
        o.showClose = false;
        o.barrierDismissible = false;
        showCommonDialog(context, view, std::move(o));
    }
    QPointer<QWidget> owner(context);
    const qint64 stamp = Clock::nowMicros();
    QThreadPool::globalInstance()->start([picked, stamp, view, owner, done] {
        // Off the event loop: no widget, no clock, no log here.
        QStringList accepted, skipped;
        for (const QString &path : picked)
            (AddPictures::isAcceptablePicture(path) ? accepted : skipped) << path;
        const int rejected = int(skipped.size());
        const auto report = [view, rejected](int handled) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [view, count = rejected + handled] {
                if (view)
                    view->setDone(count);
            }, Qt::QueuedConnection);
        };
        report(0);
        const CacheLocalImagesResult copies = accepted.isEmpty()
            ? CacheLocalImagesResult{}
            : LocalImageStore::cacheFiles(accepted, stamp, report);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [view, owner, done, copies, skipped] {
            if (view)
                closeCommonDialog(view);
            for (const QString &path : skipped)
                logInfo(QStringLiteral("Picked file skipped: not a BMP, GIF, JPEG or PNG picture of at most 50 MB: ") +
                        path);
            if (!skipped.isEmpty() && owner)
                showIconTips(owner, S::of(owner).picturesSkipped(int(skipped.size())), 3000, AppIcons::infoOutline,
                             std::nullopt, 360);
            if (!copies.ok()) {
                logInfo(QStringLiteral("Pictures not added: ") + copies.error);
                done(std::nullopt);
                return;
            }
            QStringList pool;
            for (const CachedLocalImage &copy : copies.cached)
                pool << copy.path;
            done(pool);
        }, Qt::QueuedConnection);
    });
}

}  // namespace

// ---- checks ----

namespace AddPictures {

QString imageFilter() { return QStringLiteral("Images (*.bmp *.gif *.jpeg *.jpg *.png)"); }

bool isAcceptablePicture(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxPictureBytes)
        return false;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    return format == "bmp" || format == "gif" || format == "jpeg" || format == "png";
}

bool isWebPictureAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

}  // namespace AddPictures

void _pickLocalImagePaths(QWidget *context, std::function<void(std::optional<QStringList>)> done)
{
    OpenFilesRequest request;
    request.title = S::of(context).localImages();
    request.filter = AddPictures::imageFilter();
    request.multiple = true;
    QPointer<QWidget> owner(context);
    FileDialogs::current().openFiles(context, request, [owner, done](const QStringList &picked) {
        QStringList given;
        for (const QString &path : picked)
            if (!path.isEmpty())
                given << path;
        if (given.isEmpty()) {
            done(QStringList());
            return;
        }
        copyPicked(owner, given, done);
    });
}

void pickAndAddLocalImages(QWidget *context, std::function<void(int)> done)
{
    QPointer<QWidget> owner(context);
    _pickLocalImagePaths(context, [owner, done](std::optional<QStringList> paths) {
        if (!paths)
            return;  // the pool could not be made: the flow ends there
        const QList<ImageSkinItem> items = localItems(*paths);
        if (items.isEmpty()) {
            if (done)
                done(0);
            return;
        }
        const QStringList copies = *paths;
        addStored(items, QCoreApplication::instance(), [owner, done, copies](int added, const QString &error) {
            if (!error.isEmpty()) {
                // Nothing was added: the copies made for it go again.
                for (const QString &copy : copies)
                    LocalImageStore::deletePoolFile(copy);
                logInfo(QStringLiteral("Pictures not added: the list could not be written: ") + error);
                if (owner)
                    showIconTips(owner, S::of(owner).saveFailed(error), 3000, AppIcons::errorOutline, std::nullopt, 360);
            }
            if (done)
                done(added);
        });
    });
}

// ---- chooser ----

void showAddImageSourceChooser(QWidget *context, std::function<void(std::optional<AddImageSource>)> done)
{
    const S &s = S::of(context);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("image-sources"));
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(16, 4, 16, 16);
    QWidget *card = SkinWidgets::card(content);
    auto *list = new QVBoxLayout(card);
    list->setContentsMargins(0, 4, 0, 4);
    list->setSpacing(0);
    const struct {
        AddImageSource source;
        AppIcons::Icon icon;
        QString title, subtitle;
    } rows[] = {
        {AddImageSource::preset, kCollections, s.presetImages(), s.presetImagesDescription()},
        {AddImageSource::local, kAddPhoto, s.localImages(), s.localImagesDescription()},
        {AddImageSource::web, kLink, s.webImages(), s.webImagesDescription()},
    };
    for (const auto &row : rows) {
        if (row.source != AddImageSource::preset)
            list->addWidget(SkinWidgets::divider(card));
        const int value = int(row.source);
        auto *w = new SourceRow(row.icon, row.title, row.subtitle, [content, value] { closeCommonDialog(content, value); },
                                card);
        w->setObjectName(QStringLiteral("source-%1").arg(value));
        list->addWidget(w);
    }
    outer->addWidget(card);
    outer->addStretch(1);
    DesktopDialogFrame::Options o;
    o.title = s.addImages();
    auto *frame = new DesktopDialogFrame(content, o);
    buildSettingsPageTheme().applyTo(frame);
    whenClosed(showFramedDialog(context, frame, constrainedDialogSize(context, 352, 460), true), [done](QVariant v) {
        if (done)
            done(v.isValid() ? std::optional<AddImageSource>(AddImageSource(v.toInt())) : std::nullopt);
    });
}

// ---- preset ----

QList<ThemeCategory> PresetImagePickerContent::pictureCategories()
{
    return {ThemeCategory::scenery, ThemeCategory::mountain, ThemeCategory::ocean, ThemeCategory::starry,
            ThemeCategory::space};
}

PresetImagePickerContent::PresetImagePickerContent(std::function<void(bool)> onSelectionChanged, QWidget *parent)
    : QWidget(parent), m_category(ThemeCategory::scenery), m_onSelectionChanged(std::move(onSelectionChanged))
{
    setObjectName(QStringLiteral("preset-pictures"));
    if (const ThemeItem *stored = SM::getThemeItem(SM::_themeIndex))
        if (pictureCategories().contains(stored->category))
            m_category = stored->category;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(8);
    AppSegmentedControl::Options o;
    for (ThemeCategory c : pictureCategories())
        o.segments << CarouselSettingsWidget::_themeCategoryLabel(c);
    o.role = AppSelectionRole::category;
    o.minSegmentWidth = 58;
    o.onPressed = [this](int i) { setCategory(pictureCategories()[i]); };
    m_bar = new AppSegmentedControl(o, this);
    layout->addWidget(m_bar);
    layout->addWidget(text(S::current().presetImagesDescription(), this, 12, QFont::Normal, SettingsPageTheme::hint));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_grid = new QWidget;
    scroll->setWidget(m_grid);
    layout->addWidget(scroll, 1);
    setCategory(m_category);
}

void PresetImagePickerContent::setCategory(ThemeCategory category)
{
    m_category = category;
    QList<bool> flags;
    for (ThemeCategory c : pictureCategories())
        flags << (c == category);
    m_bar->setSelected(flags);
    rebuild();
}

void PresetImagePickerContent::rebuild()
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const ThemeItem &theme : SM::getCarouselThemeList(m_category)) {
        const QString url = ThemeAssets::canonicalize(theme.backgroundImage);
        const bool added = SM::containsImageSkin({SkinType::builtin, url});
        auto *tile = new PresetTile(theme, added, [this, theme] { _toggle(theme); }, m_grid);
        tile->setObjectName(QStringLiteral("preset-%1").arg(theme.index));
        tile->setSelected(m_selected.count(url) > 0);
        tile->show();
        m_tiles << tile;
    }
    layoutTiles();
}

void PresetImagePickerContent::layoutTiles()
{
    const double available = std::max(100, m_grid->parentWidget() ? m_grid->parentWidget()->width() : width());
    const int columns = std::max(1, int(std::ceil((available + 12) / (210 + 12))));
    const double w = std::min(210.0, (available - 12 * (columns - 1)) / columns);
    const double h = w / 1.62;
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setGeometry(int((i % columns) * (w + 12)), int((i / columns) * (h + 12)), int(w), int(h));
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    m_grid->setMinimumHeight(int(rows * (h + 12)));
}

void PresetImagePickerContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTiles();
}

void PresetImagePickerContent::_toggle(const ThemeItem &theme)
{
    const QString url = ThemeAssets::canonicalize(theme.backgroundImage);
    if (SM::containsImageSkin({SkinType::builtin, url}))
        return;
    if (!m_selected.erase(url))
        m_selected.insert(url);
    for (QWidget *tile : std::as_const(m_tiles))
        if (tile->objectName() == QStringLiteral("preset-%1").arg(theme.index))
            static_cast<PresetTile *>(tile)->setSelected(m_selected.count(url) > 0);
    if (m_onSelectionChanged)
        m_onSelectionChanged(hasSelection());
}

QList<ImageSkinItem> PresetImagePickerContent::selectedItems() const
{
    QList<ImageSkinItem> items;
    for (const ImageSkinItem &item : SM::_defaultImageSkinList())
        if (m_selected.count(item.url))
            items << item;
    return items;
}

int PresetImagePickerContent::addSelectedImages()
{
    const QList<ImageSkinItem> items = selectedItems();
    return items.isEmpty() ? 0 : SM::addImageSkins(items);
}

void PresetImagePickerContent::addSelectedImagesStored(std::function<void(int added, const QString &error)> done)
{
    const QList<ImageSkinItem> items = selectedItems();
    if (items.isEmpty()) {
        done(0, QString());
        return;
    }
    addStored(items, this, std::move(done));
}

void showPresetImagePicker(QWidget *context, std::function<void(int)> done)
{
    const S &s = S::of(context);
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(12);
    auto *add = new QPushButton(s.addImages());
    add->setObjectName(QStringLiteral("preset-add"));
    add->setProperty("role", QStringLiteral("filled"));
    add->setFixedSize(100, 40);
    add->setEnabled(false);
    auto *content = new PresetImagePickerContent([add](bool any) { add->setEnabled(any); }, body);
    layout->addWidget(content, 1);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(12);
    bar->addStretch(1);
    auto *cancel = new QPushButton(s.cancel(), body);
    cancel->setObjectName(QStringLiteral("preset-cancel"));
    cancel->setProperty("role", QStringLiteral("outlined"));
    cancel->setFixedSize(100, 40);
    bar->addWidget(cancel);
    bar->addWidget(add);
    bar->addStretch(1);
    layout->addLayout(bar);
    QObject::connect(cancel, &QPushButton::clicked, body, [body] { closeCommonDialog(body, 0); });
    QObject::connect(add, &QPushButton::clicked, body, [body, content, add] {
        add->setEnabled(false);
        content->addSelectedImagesStored([body, content, add](int added, const QString &error) {
            add->setEnabled(content->hasSelection());
            if (!error.isEmpty()) {
                logInfo(QStringLiteral("Pictures not added: the list could not be written: ") + error);
                showIconTips(body, S::of(body).saveFailed(error), 3000, AppIcons::errorOutline, std::nullopt, 360);
                return;
            }
            if (added > 0)
                closeCommonDialog(body, added);
        });
    });
    DesktopDialogFrame::Options o;
    o.title = s.presetImages();
    o.expandContent = true;
    auto *frame = new DesktopDialogFrame(body, o);
    buildSettingsPageTheme().applyTo(frame);
    whenClosed(showFramedDialog(context, frame, QSizeF(620, 560), true), [done](QVariant v) {
        if (done)
            done(v.isValid() ? v.toInt() : 0);
    });
}

// ---- web form ----

AddSkinWidget::AddSkinWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("add-skin-form"));
    const S &s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *webRow = new QHBoxLayout;
    m_web = new QRadioButton(this);
    webRow->addWidget(m_web);
    m_url = new QLineEdit(this);
    m_url->setObjectName(QStringLiteral("image-url"));
    m_url->setPlaceholderText(s.imageUrl());
    m_url->setAccessibleName(s.webImages());
    m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    QFont small = m_url->font();
    small.setPixelSize(13);
    m_url->setFont(small);
    webRow->addWidget(m_url, 1);
    auto *webTitle = text(s.webImages(), this, 14);
    webTitle->setObjectName(QStringLiteral("web-title"));
    webRow->addWidget(webTitle, 1);
    layout->addLayout(webRow);
    m_error = text(s.webImageAddressInvalid(), this, 12, QFont::Normal, 0xFFD92D20);
    m_error->setObjectName(QStringLiteral("url-error"));
    m_error->hide();
    layout->addWidget(m_error);
    auto *localRow = new QHBoxLayout;
    m_local = new QRadioButton(this);
    localRow->addWidget(m_local);
    m_localLabel = text(QString(), this, 14);
    m_localLabel->setMinimumWidth(40);
    localRow->addWidget(m_localLabel, 1);
    m_select = new QPushButton(s.select(), this);
    m_select->setObjectName(QStringLiteral("select-files"));
    m_select->setProperty("role", QStringLiteral("outlined"));
    localRow->addWidget(m_select);
    layout->addLayout(localRow);
    layout->addStretch(1);
    connect(m_web, &QRadioButton::clicked, this, [this] { setSource(0); });
    connect(m_local, &QRadioButton::clicked, this, [this] { setSource(1); });
    connect(m_url, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_data.url = t;
        showAddressError(false);
    });
    connect(m_select, &QPushButton::clicked, this, [this] { showPhotoPicker(); });
    refresh();
}

AddSkinWidget::~AddSkinWidget() { dropCopies(); }

void AddSkinWidget::dropCopies()
{
    // Copies picked here but never added are ours to delete.
    for (const QString &path : std::as_const(m_data.localPaths))
        LocalImageStore::deletePoolFile(path);
    m_data.localPaths.clear();
}

void AddSkinWidget::setSource(int source)
{
    m_data.selectedSource = source;
    if (source == 0)
        dropCopies();
    refresh();
}

void AddSkinWidget::showPhotoPicker()
{
    QPointer<AddSkinWidget> self(this);
    _pickLocalImagePaths(this, [self](std::optional<QStringList> paths) {
        if (!paths)
            return;
        if (!self) {
            // The form went while the files were copied: nobody adds them.
            for (const QString &path : std::as_const(*paths))
                LocalImageStore::deletePoolFile(path);
            return;
        }
        self->dropCopies();
        self->m_data.localPaths = *paths;
        self->refresh();
    });
}

void AddSkinWidget::showAddressError(bool on)
{
    m_error->setText(S::current().webImageAddressInvalid());
    m_error->setVisible(on);
}

void AddSkinWidget::showSaveError(const QString &error)
{
    m_error->setText(S::current().saveFailed(error));
    m_error->setVisible(true);
}

QString AddSkinWidget::localTitle() const
{
    const S &s = S::current();
    if (m_data.localPaths.isEmpty())
        return s.localImages();
    QString title = QFileInfo(m_data.localPaths.first()).fileName();
    if (m_data.localPaths.size() >= 2)
        title += QLatin1Char(' ') + s.andOtherImages(int(m_data.localPaths.size()));
    return title;
}

void AddSkinWidget::refresh()
{
    const bool web = m_data.selectedSource == 0;
    m_web->setChecked(web);
    m_local->setChecked(!web);
    m_url->setVisible(web);
    findChild<QLabel *>(QStringLiteral("web-title"))->setVisible(!web);
    if (!web)
        m_error->hide();
    m_select->setVisible(!web);
    m_localLabel->setText(m_localLabel->fontMetrics().elidedText(localTitle(), Qt::ElideRight, 220));
    m_localLabel->setToolTip(localTitle());
}

namespace {

// The entries the form holds: none for an empty address or no picked files;
// nullopt when the address is not http or https with a host.
std::optional<QList<ImageSkinItem>> formItems(const AddSkinFormData &data)
{
    if (data.selectedSource == 1)
        return localItems(data.localPaths);
    const QString url = data.url.trimmed();
    if (url.isEmpty())
        return QList<ImageSkinItem>();
    if (!AddPictures::isWebPictureAddress(url))
        return std::nullopt;
    return QList<ImageSkinItem>{ImageSkinItem{SkinType::web, url}};
}

QFuture<void> refused(const char *why)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(std::runtime_error(why)));
    promise.finish();
    return promise.future();
}

}  // namespace

int _saveAddSkinData(AddSkinFormData &data)
{
    const auto items = formItems(data);
    if (!items)
        return -1;
    return items->isEmpty() ? 0 : SM::addImageSkins(*items);
}

void showAddSkinDialog(QWidget *context, std::function<void()> done)
{
    CommonDialogOptions o;
    o.title = S::of(context).addBackgroundImage();
    o.height = 120;
    o.barrierDismissible = false;
    o.onOkPressed = [](QWidget *content) -> QFuture<void> {
        auto *form = static_cast<AddSkinWidget *>(content);
        const auto items = formItems(form->data());
        if (!items) {
            form->showAddressError(true);
            return refused("not a web picture address");
        }
        if (items->isEmpty())
            return okDone();
        // The dialog closes once the list is stored; a failed write keeps it
        // open with the picked copies still the form's.
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        QPointer<AddSkinWidget> self(form);
        addStored(*items, form, [self, promise](int, const QString &error) {
            if (error.isEmpty()) {
                if (self && self->data().selectedSource == 1)
                    self->releaseCopies();
            } else {
                logInfo(QStringLiteral("Pictures not added: the list could not be written: ") + error);
                if (self)
                    self->showSaveError(error);
                promise->setException(std::make_exception_ptr(std::runtime_error("the list was not written")));
            }
            promise->finish();
        });
        return promise->future();
    };
    whenClosed(showCommonDialog(context, new AddSkinWidget, std::move(o)), [done](QVariant) {
        if (done)
            done();
    });
}

// ---- flow ----

void showAddSkinPage(QWidget *context, std::function<void()> onDone)
{
    AppServices::reportAction(QStringLiteral("showAddSkinSettings"));
    QPointer<QWidget> owner(context);
    showAddImageSourceChooser(context, [owner, onDone](std::optional<AddImageSource> source) {
        if (!source || !owner) {
            if (onDone)
                onDone();
            return;
        }
        const auto finish = [onDone](auto...) {
            if (onDone)
                onDone();
        };
        switch (*source) {
        case AddImageSource::preset: showPresetImagePicker(owner, finish); break;
        case AddImageSource::local: pickAndAddLocalImages(owner, finish); break;
        case AddImageSource::web: showAddSkinDialog(owner, finish); break;
        }
    });
}
