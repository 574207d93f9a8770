#pragma once

namespace scrapwell {

// The program's own registry key (under the current user) and its values.
// They live outside the clip store because they are needed before it opens.
inline constexpr char kSettingsRegistryKey[] = "Software\\VORNEX\\Scrapwell\\Settings";
inline constexpr char kDataDirValue[] = "DataDir";
inline constexpr char kSplashScreenValue[] = "SplashScreen4";
// What went wrong while the program ended unattended (a termination signal,
// the session's end), shown at the next start.
inline constexpr char kExitProblemsValue[] = "ExitProblems";

}  // namespace scrapwell
