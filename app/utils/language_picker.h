#pragma once
#include <QFuture>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;

// The languages of the settings store (their display names, in index
// order), one row each with a radio mark.
// The selected index changes in place when a row is tapped, so whoever holds
// the control reads the choice from it. Up and Down move between the rows;
// Space or Enter picks one.
class LanguageListWidget : public QWidget {
    Q_OBJECT
public:
    LanguageListWidget(const QStringList &names, int selectedIndex, std::function<void(int)> onChanged = {},
                       QWidget *parent = nullptr);

    int selectedIndex() const { return m_selected; }
    int count() const { return int(m_rows.size()); }
    QAbstractButton *row(int index) const { return m_rows.value(index); }

    // A tap on a row: marks it and reports it, unless it is marked already.
    void tapRow(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class LanguageRow;
    void moveFocus(int from, int step);

    QStringList m_names;
    int m_selected;
    std::function<void(int)> m_onChanged;
    QList<QAbstractButton *> m_rows;
};

// Opens the language list in the common dialog ("selectLanguage", 300 × 420,
// OK and Cancel, a close button). Returns at once; OK reports the list's
// selected index through picked (also when nothing was tapped); Cancel and
// the close button report nothing.
void showLanguagePicker(QWidget *context, int currentIndex, std::function<void(int)> picked);

// What the settings screen does with a picked language: stores the index
// (a failed write is logged and ignored) and then restarts the main window,
// which comes up in the new language. The future ends when the restart has
// been asked for.
QFuture<void> applyPickedLanguage(int index);
