#pragma once
// The advertising-kit disclosure list of the touch and TV builds' consent
// page: one card per kit that those builds' advertising could use, with what
// it reads, why, how and when, and a link to the kit's own privacy rules.
// The texts are fixed in two languages: Chinese for a Chinese interface
// (Simplified and Traditional alike), English for every other.
#include <QList>
#include <QString>
#include <QWidget>

struct _SdkDisclosure {
    QString name;
    QString provider;
    QString dataScope;
    QString purposes;
    QString methodAndTiming;
    QString policyUrl;
};

// The four kits in the list's order, in Chinese or English.
QList<_SdkDisclosure> sdkDisclosures(bool chinese);

class _DisclosureCard : public QWidget {
    Q_OBJECT
public:
    _DisclosureCard(_SdkDisclosure disclosure, bool isChinese, QWidget *parent = nullptr);
    const _SdkDisclosure disclosure;
    const bool isChinese;

    // "<b>label</b>：value" (the full-width colon in both languages).
    static QString _field(const QString &label, const QString &value);
};

class AdvertisingSdkDisclosurePage : public QWidget {
    Q_OBJECT
public:
    explicit AdvertisingSdkDisclosurePage(QWidget *parent = nullptr);
    static QString title(bool chinese);
    static QString introduction(bool chinese);
    static QString closingNote(bool chinese);
};
