#pragma once

namespace scrapwell {

// The program's own registry key (under the current user) and its values.
// They live outside the clip store because they are needed before it opens.
inline constexpr char kSettingsRegistryKey[] = "Software\\VORNEX\\Scrapwell\\Settings";
inline constexpr char kDataDirValue[] = "DataDir";
inline constexpr char kSplashScreenValue[] = "SplashScreen4";

}  // namespace scrapwell
