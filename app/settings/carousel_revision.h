#pragma once
#include <QObject>

// The carousel's revision: starts at 0 in every process and grows by one at
// every store of the carousel switch and at every change of the list of
// custom pictures. The clock page and the settings pages listen to it.
class BackgroundCarouselRevision : public QObject {
    Q_OBJECT
public:
    static BackgroundCarouselRevision &instance();
    int value() const { return m_value; }
    void increment();
    void reset();  // tests: back to 0, no signal

Q_SIGNALS:
    void changed(int value);

private:
    int m_value = 0;
};
