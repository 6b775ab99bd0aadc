#pragma once
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <Qt>

class QPainter;

// Icons of the Material icon font (assets/fonts/MaterialIcons-Regular.ttf),
// drawn by codepoint. The font is registered on first use.
namespace AppIcons {

using Icon = char16_t;

inline constexpr Icon none = 0;
inline constexpr Icon close = 0xe5cd;
inline constexpr Icon arrowBack = 0xe5c4;
inline constexpr Icon check = 0xe5ca;
inline constexpr Icon checkCircle = 0xe86c;
inline constexpr Icon errorOutline = 0xe001;
inline constexpr Icon infoOutline = 0xe88f;
inline constexpr Icon warning = 0xe002;
inline constexpr Icon language = 0xe894;
inline constexpr Icon radioChecked = 0xe837;
inline constexpr Icon radioUnchecked = 0xe836;
inline constexpr Icon chevronRight = 0xe5cc;
inline constexpr Icon arrowForward = 0xe5c8;
inline constexpr Icon chevronLeft = 0xe5cb;
inline constexpr Icon settings = 0xe8b8;
inline constexpr Icon timer = 0xe425;
// The moment templates' icons.
inline constexpr Icon cake = 0xe7e9;
inline constexpr Icon favoriteBorder = 0xe87e;
inline constexpr Icon menuBook = 0xea19;
inline constexpr Icon diamond = 0xead5;
inline constexpr Icon flightTakeoff = 0xe905;
inline constexpr Icon equalizer = 0xe01d;
inline constexpr Icon rocketLaunch = 0xeb9b;
inline constexpr Icon wbTwilight = 0xe1c6;
inline constexpr Icon eco = 0xea35;
inline constexpr Icon wbSunny = 0xe430;
inline constexpr Icon darkMode = 0xe51c;
inline constexpr Icon localFlorist = 0xe545;
inline constexpr Icon notificationsActive = 0xe7f7;
// The moment cards' badges.
inline constexpr Icon alarmOn = 0xe858;
inline constexpr Icon alarmOff = 0xe857;
inline constexpr Icon repeat = 0xe040;
inline constexpr Icon event = 0xe878;
// The focus statistics page and its share poster.
inline constexpr Icon insights = 0xf092;
inline constexpr Icon share = 0xe80d;
inline constexpr Icon person = 0xe7fd;
inline constexpr Icon timeline = 0xe922;
inline constexpr Icon calendarWeek = 0xf06b;  // calendar_view_week
inline constexpr Icon flame = 0xef55;  // local_fire_department
inline constexpr Icon doneAll = 0xe877;
inline constexpr Icon trophy = 0xea23;  // emoji_events
inline constexpr Icon schedule = 0xe8b5;
inline constexpr Icon desktopWindows = 0xe30c;
inline constexpr Icon tablet = 0xe32f;
inline constexpr Icon smartphone = 0xe32c;
inline constexpr Icon flipToFront = 0xe883;
inline constexpr Icon download = 0xe2c4;  // file_download
// The focus session's controls, status pill and white noises.
inline constexpr Icon pause = 0xe034;
inline constexpr Icon playArrow = 0xe037;
inline constexpr Icon stop = 0xe047;
inline constexpr Icon pictureInPictureAlt = 0xe911;
inline constexpr Icon waves = 0xe176;
inline constexpr Icon cloud = 0xe2bd;
inline constexpr Icon water = 0xf084;
inline constexpr Icon forest = 0xea99;
inline constexpr Icon coffee = 0xefef;
inline constexpr Icon graphicEq = 0xe1b8;
inline constexpr Icon bird = 0xe00b;  // flutter_dash
inline constexpr Icon thunderstorm = 0xebdb;
inline constexpr Icon nightlightRound = 0xef5e;
inline constexpr Icon waterDrop = 0xe798;
inline constexpr Icon selfImprovement = 0xea78;
inline constexpr Icon arrowDropDown = 0xe5c5;
inline constexpr Icon volumeDown = 0xe04d;
inline constexpr Icon volumeUp = 0xe050;
inline constexpr Icon musicNote = 0xe405;
inline constexpr Icon moreTime = 0xea5d;

// Registers the font once; returns its family name (empty when the file
// could not be loaded: icons are then simply not drawn).
QString ensureRegistered();

// The icon font at a pixel size.
QFont font(double pixelSize);

// The icon as a layout of that direction shows it: the back arrow and the
// forward chevron point the other way right to left; every other icon is itself.
Icon forDirection(Icon icon, Qt::LayoutDirection direction);

// Draws the icon centred in rect at pixelSize in colour.
void paint(QPainter &painter, const QRectF &rect, Icon icon, double pixelSize, const QColor &color);

}  // namespace AppIcons
