#pragma once

namespace scrapwell {

// The program's own registry key (under the current user) and its values.
inline constexpr char kSettingsRegistryKey[] = "Software\\VORNEX\\Scrapwell\\Settings";
inline constexpr char kDataDirValue[] = "DataDir";
inline constexpr char kSplashScreenValue[] = "SplashScreen4";

}  // namespace scrapwell
