#include "design/device_layout.h"

DeviceLayout &DeviceLayout::instance()
{
    static DeviceLayout layout;
    return layout;
}

bool DeviceLayout::tv()
{
    const auto &ask = instance().isTv;
    return ask && ask();
}

bool DeviceLayout::touchMobile()
{
    const auto &ask = instance().usesTouchMobileLayout;
    return ask && ask();
}
