#include "settings/carousel_revision.h"

BackgroundCarouselRevision &BackgroundCarouselRevision::instance()
{
    static BackgroundCarouselRevision revision;
    return revision;
}

void BackgroundCarouselRevision::increment()
{
    ++m_value;
    Q_EMIT changed(m_value);
}

void BackgroundCarouselRevision::reset() { m_value = 0; }
