#pragma once
// The "Important moments" screen: the user's moments as a grid of cards
// (tap to edit, long press to delete, the badge to switch on or off), and the
// seven selectable templates as shortcuts that open the edit page with the
// template chosen. It keeps no moments of its own: every build reads the
// store, and every change goes through the store or the edit page.
//
// Shown by showCountdownMomentPage as a framed dialog 560 wide and 0.86 of
// the window's height (at most 620), 56 px from the window's sides and 48
// from its top and bottom. A one-second refresh hands each card its record
// again in place (a card made anew would load its thumbnail again); the grid
// is built anew only when the list itself changed. A long press on the
// built-in moment shows a notice at the bottom of the window for a second,
// which takes no input.
#include "moment/countdown_moment.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class CountdownMomentCard;
class DesktopDialogFrame;
class PeriodicTimer;
class QScrollArea;
class QVBoxLayout;

// The measures of the overview (dialog variant) and of the dialog.
struct MomentListLayout {
    static constexpr int kMargin = 18;
    static constexpr int kCardGap = 12;
    static constexpr int kQuickGap = 10;
    static constexpr int kDialogWidth = 560;
    static constexpr double kQuickAspect = 1.65;

    static int momentColumns(double width) { return width >= 680 ? 3 : 2; }
    static int quickColumns(double width) { return width >= 500 ? 3 : 2; }
    // The width of one cell of a grid of `columns` with `gap` between cells.
    static double cellWidth(double width, int columns, int gap)
    {
        return (width - 2 * kMargin - gap * (columns - 1)) / columns;
    }
    static double dialogHeight(double windowHeight) { return std::min(0.86 * windowHeight, 620.0); }
};

class CountdownMomentListPage : public QWidget {
    Q_OBJECT
public:
    // context: a widget of the window the dialog opens over (its height sets the dialog's).
    explicit CountdownMomentListPage(QWidget *context = nullptr, QWidget *parent = nullptr);
    ~CountdownMomentListPage() override;

    QSize sizeHint() const override { return m_size; }

    // The steps, open for tests.
    void _handleAddMoment(const std::optional<QString> &initialTemplateId = std::nullopt);
    // Opens the edit page in its dialog; ends with the saved moment, or none.
    QFuture<std::optional<CountdownMoment>> _showEditPage(const std::optional<CountdownMoment> &moment,
                                                         const std::optional<QString> &initialTemplateId = {});
    void _showDeleteDialog(const CountdownMomentRef &moment);
    void _showBuiltInMomentLockedTip();
    void _toggle(const QString &id);
    // Reads the store again: the cards take their records in place, or the
    // overview is built anew when the list changed.
    void _refresh();

    // Parts, found by tests.
    DesktopDialogFrame *frame() const { return m_frame; }
    QScrollArea *overview() const { return m_scroll; }
    std::vector<CountdownMomentCard *> cards() const;
    PeriodicTimer *refreshTimer() const { return m_refreshTimer; }
    int overviewBuilds() const { return m_builds; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _buildMomentOverview();
    int overviewWidth() const;
    QWidget *_buildMomentGrid(const std::vector<CountdownMomentRef> &moments, double width);
    QWidget *_buildEmptyMomentState();
    QWidget *_buildQuickTemplateGrid(double width);
    QWidget *_buildQuickTemplateCard(const QString &templateId, double width);

    QSize m_size;
    DesktopDialogFrame *m_frame = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    std::vector<QPointer<CountdownMomentCard>> m_cards;
    std::vector<QString> m_shownIds;
    PeriodicTimer *m_refreshTimer = nullptr;
    int m_builtForWidth = -1;
    int m_builds = 0;
};
