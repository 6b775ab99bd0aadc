#pragma once
// The interface face as the style sheets name it. The toolkit locale puts a
// language's own faces in for it (uiFontSubstitutes in localization_scope.h);
// the look (AppTheme::fontFamily) names it.
namespace intl {
inline constexpr const char *uiFontFamily = "微软雅黑";
}  // namespace intl
