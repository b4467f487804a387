#pragma once

// The advertising identifiers are settings of the build (CMake cache variables); these defaults
// are test identifiers that the simulated network accepts.
namespace game::ads {

#ifndef LONGSHOT_AD_APPLICATION_ID
#define LONGSHOT_AD_APPLICATION_ID "longshot-test~app"
#endif
#ifndef LONGSHOT_AD_BANNER_UNIT_ID
#define LONGSHOT_AD_BANNER_UNIT_ID "longshot-test/banner"
#endif
#ifndef LONGSHOT_AD_INTERSTITIAL_UNIT_ID
#define LONGSHOT_AD_INTERSTITIAL_UNIT_ID "longshot-test/interstitial"
#endif
#ifndef LONGSHOT_AD_REWARDED_UNIT_ID
#define LONGSHOT_AD_REWARDED_UNIT_ID "longshot-test/rewarded"
#endif

inline constexpr const char* kApplicationId = LONGSHOT_AD_APPLICATION_ID;
inline constexpr const char* kBannerUnitId = LONGSHOT_AD_BANNER_UNIT_ID;
inline constexpr const char* kInterstitialUnitId = LONGSHOT_AD_INTERSTITIAL_UNIT_ID;
inline constexpr const char* kRewardedUnitId = LONGSHOT_AD_REWARDED_UNIT_ID;

} // namespace game::ads
