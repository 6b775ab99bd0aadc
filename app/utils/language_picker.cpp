#include "utils/language_picker.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"
#include "utils/utils.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QScrollArea>

// One compact row: radio mark, then the language's display name.
class LanguageRow : public QAbstractButton {
public:
    LanguageRow(LanguageListWidget *owner, int index, const QString &name, QWidget *parent)
        : QAbstractButton(parent), m_owner(owner), m_index(index)
    {
        setText(name);
        setAccessibleName(name);
        setObjectName(QStringLiteral("language-%1").arg(index));
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [this] { m_owner->tapRow(m_index); });
    }
    QSize sizeHint() const override { return {240, 44}; }

protected:
    void nextCheckState() override {}  // the list decides the mark

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
            m_owner->moveFocus(m_index, -1);
            return;
        case Qt::Key_Down:
            m_owner->moveFocus(m_index, 1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat())
                click();
            return;
        default:
            QAbstractButton::keyPressEvent(event);
        }
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        if (isDown())
            p.fillRect(r, AppTheme::color(0xFF000000, 0.08));
        else if (hasFocus())
            p.fillRect(r, AppTheme::color(0xFF000000, 0.06));
        else if (underMouse())
            p.fillRect(r, AppTheme::color(0xFF000000, 0.03));
        const bool on = isChecked();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF mark = rtl ? QRectF(r.right() - 48, 0, 40, r.height()) : QRectF(8, 0, 40, r.height());
        const QColor markColor = AppTheme::color(SettingsPageTheme::radioFill(isEnabled(), on));
        AppIcons::paint(p, mark, on ? AppIcons::radioChecked : AppIcons::radioUnchecked, 22, markColor);
        p.setFont(AppTheme::font(14));
        p.setPen(AppTheme::color(AppTheme::listTitle));
        const QRectF textRect = rtl ? QRectF(16, 0, r.width() - 72, r.height()) : QRectF(56, 0, r.width() - 72, r.height());
        // The painter takes the row's direction: AlignLeft is the leading edge,
        // the right one right to left, next to the mark.
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    LanguageListWidget *m_owner;
    int m_index;
};

LanguageListWidget::LanguageListWidget(const QStringList &names, int selectedIndex,
                                       std::function<void(int)> onChanged, QWidget *parent)
    : QWidget(parent), m_names(names), m_selected(selectedIndex), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("languageList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 6, 0, 6);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < m_names.size(); ++i) {
        auto *row = new LanguageRow(this, i, m_names[i], list);
        row->setChecked(i == m_selected);
        m_rows << row;
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    AppTheme::styleScrollArea(scroll);
    outer->addWidget(scroll);
}

void LanguageListWidget::tapRow(int index)
{
    if (index < 0 || index >= m_rows.size() || index == m_selected)
        return;
    m_selected = index;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setChecked(i == m_selected);
    if (m_onChanged)
        m_onChanged(index);
}

void LanguageListWidget::moveFocus(int from, int step)
{
    const int to = from + step;
    if (to < 0 || to >= m_rows.size())
        return;
    m_rows[to]->setFocus(Qt::TabFocusReason);
    if (auto *scroll = findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(m_rows[to], 0, 0);
}

void LanguageListWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    AppTheme::paintPlainCard(p, QRectF(rect()), 12);
}

void showLanguagePicker(QWidget *context, int currentIndex, std::function<void(int)> picked)
{
    const S *scoped = S::maybeOf(context);
    const S &s = scoped ? *scoped : S::current();
    QStringList names;
    for (const LocaleItem &item : SettingsManager::_languageList)
        names << item.name;
    auto *list = new LanguageListWidget(names, currentIndex);
    CommonDialogOptions o;
    o.title = s.selectLanguage();
    o.width = 300;
    o.height = 420;
    o.onOkPressed = [picked = std::move(picked)](QWidget *content) {
        if (auto *languages = qobject_cast<LanguageListWidget *>(content); languages && picked)
            picked(languages->selectedIndex());
        return okDone();
    };
    showCommonDialog(context, list, std::move(o));
}

QFuture<void> applyPickedLanguage(int index)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto restart = [promise] {
        Utils::restartSettings();
        promise->finish();
    };
    QFuture<void> write = SettingsManager::setLanguageIndex(index);
    // The write may end on a worker thread; the restart belongs to the UI loop.
    QObject *loop = QCoreApplication::instance();
    write.then(loop, restart).onFailed(loop, [restart] {
        logInfo(QStringLiteral("language could not be stored; restarting anyway"));
        restart();
    });
    return promise->future();
}
