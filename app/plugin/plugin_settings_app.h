#pragma once
// The widget settings window's process root and its form. The form edits a
// working copy (PluginSettingsValues) and stores nothing before Save; the
// scale slider resizes the running widget at once; Cancel puts the widget's
// size back and ends the process. The steps of Save and Cancel are in
// plugin_settings_save.h.
#include "platform/platform.h"
#include "plugin/plugin_settings_save.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QScrollArea;
class TvSlider;

class PluginSettingsWidget : public QWidget {
    Q_OBJECT
public:
    PluginSettingsWidget(int index, platform::WindowHandle windowHandle, qint64 pluginPid, QWidget *parent = nullptr);

    const int index;
    const platform::WindowHandle windowHandle;
    const qint64 pluginPid;  // passed on, never acted upon
    PluginSettingsValues values;

    // Parts, found by tests.
    QAbstractButton *switchFor(const QString &key) const;   // "autoRun", "keepTaskbar", "hour24", ...
    QAbstractButton *colorRow(const QString &key) const;    // "backgroundColor", "digitColor", "dateColor"
    TvSlider *opacitySlider() const { return m_opacity; }
    TvSlider *scaleSlider() const { return m_scale; }
    QString opacityText() const;
    QString scaleText() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *saveButton() const { return m_save; }

    // The operations behind the controls.
    void onScaleChanged(double scale);
    void onOpacityChanged(double opacity);
    void pickColor(const QString &key);
    void cancel();
    void save();

private:
    QWidget *switchRow(const QString &key, const QString &title, bool *field);
    QWidget *colorRowFor(const QString &key, const QString &title, quint32 *field);
    QWidget *sliderRow(const QString &title, QLabel **value, TvSlider *slider);
    void refreshValues();
    void setBusy(bool busy);  // Cancel and Save refuse while either runs

    QList<QPair<QString, QAbstractButton *>> m_switches;
    QList<QPair<QString, QAbstractButton *>> m_colors;
    TvSlider *m_opacity = nullptr;
    TvSlider *m_scale = nullptr;
    QLabel *m_opacityValue = nullptr;
    QLabel *m_scaleValue = nullptr;
    QScrollArea *m_scroll = nullptr;
    QAbstractButton *m_cancel = nullptr;
    QAbstractButton *m_save = nullptr;
    bool m_saving = false;
    bool m_cancelling = false;  // the process is about to end
};

// The process's root: on a transparent page a rounded light card (corner
// radius 16, a 4-pixel margin, a thin grey border and a soft shadow) holding
// the form, in the settings look. Its first layout tells the analytics client
// the screen size and reports the settings action.
class PluginSettingsApp : public QWidget {
    Q_OBJECT
public:
    PluginSettingsApp(int index, platform::WindowHandle windowHandle, qint64 pluginPid, QWidget *parent = nullptr);
    PluginSettingsWidget *form() const { return m_form; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PluginSettingsWidget *m_form = nullptr;
};
