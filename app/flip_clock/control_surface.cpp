#include "flip_clock/control_surface.h"

#include "settings/settings_manager.h"
#include "settings/theme_contrast.h"

#include <cmath>

namespace ControlSurface {

quint32 selectedSegmentColor() { return ThemeContrast::withOpacity(0xFF2374D9u, 0.8); }

bool _controlsOverImage() { return SettingsManager::hasActiveBackgroundImage(); }

ControlSurfaceDecoration decoration(quint32 colour, double radius, quint32 fallback, bool prominent, bool overImage)
{
    ControlSurfaceDecoration d;
    d.fill = ThemeContrast::clockControlSurfaceColor(colour, fallback, overImage, prominent);
    d.radius = radius;
    if (overImage)
        d.border = ThemeContrast::clockControlBorderColor(colour);
    return d;
}

ControlSurfaceDecoration _controlSurfaceDecoration(quint32 colour, double radius, quint32 fallback, bool prominent)
{
    return decoration(colour, radius, fallback, prominent, _controlsOverImage());
}

ControlSurfaceDecoration closeButton() { return _controlSurfaceDecoration(SettingsManager::_dateColor, 22, 0, false); }

ControlSurfaceDecoration mainActionBar() { return _controlSurfaceDecoration(SettingsManager::_dateColor, 22, 0, true); }

ControlSurfaceDecoration timeModeSelector()
{
    return _controlSurfaceDecoration(SettingsManager::_dateColor, 24,
                      ThemeContrast::withOpacity(SettingsManager::_digitBackgroundColor, 0.3), true);
}

ControlSurfaceDecoration bottomRowButton()
{
    const int alpha = std::clamp(SettingsManager::_digitBackgroundOpacity, 0, 255);
    const quint32 fallback = (quint32(alpha) << 24) | (SettingsManager::_digitBackgroundColor & 0x00FFFFFFu);
    return _controlSurfaceDecoration(SettingsManager::_digitColor, 10, fallback, true);
}

}  // namespace ControlSurface

double MobileClockControlsLayout::topRowAlignment(double topPadding, double height)
{
    if (!(height > 0))
        return -0.85;
    const double d = height * (1 - 0.85) / 2;
    const double m = topPadding + 22;
    const double e = d > m ? d : m;
    return e * 2 / height - 1;
}
