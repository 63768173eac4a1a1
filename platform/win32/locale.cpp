// Windows API: the regional settings of the thread's locale, read with GetLocaleInfoW.
#include <windows.h>

#include "platform/win32/win32_platform.h"

namespace tarnwick::platform {

namespace {

// Maps each LocaleItem to the LCTYPE constant that GetLocaleInfoW takes for it.
LCTYPE ItemOf(LocaleItem item) {
  switch (item) {
    case LocaleItem::DecimalSeparator:
      return LOCALE_SDECIMAL;
    case LocaleItem::ShortDatePattern:
      return LOCALE_SSHORTDATE;
    case LocaleItem::DateSeparator:
      return LOCALE_SDATE;
    case LocaleItem::TimeSeparator:
      return LOCALE_STIME;
    case LocaleItem::AmText:
      return LOCALE_S1159;
    case LocaleItem::PmText:
      return LOCALE_S2359;
    case LocaleItem::HoursLeadingZero:
      return LOCALE_ITLZERO;
    case LocaleItem::TimeFormat:
      return LOCALE_ITIME;
    case LocaleItem::TimeMarkerPosition:
      return LOCALE_ITIMEMARKPOSN;
  }
  // A value outside the switch yields 0, which localeItem passes on to GetLocaleInfoW as it is.
  return 0;
}

}  // namespace

// Asks GetLocaleInfoW twice: first without a buffer, for the size it needs, then into a wide
// string of that size. A failure of either call gives nullopt.
std::optional<std::string> Win32Platform::localeItem(LocaleItem item) {
  const LCID locale = GetThreadLocale();
  const LCTYPE type = ItemOf(item);
  // The size counts the terminator, so a one-character separator gives 2.
  int size = GetLocaleInfoW(locale, type, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  int count = GetLocaleInfoW(locale, type, text.data(), size);
  if (count <= 0) return std::nullopt;
  // The count includes the terminator.
  text.resize(static_cast<std::size_t>(count - 1));
  return win32::Utf8FromWide(text);
}

}  // namespace tarnwick::platform
