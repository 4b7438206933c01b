#pragma once
// The web addresses the game opens or shows, read from the settings section
// "links": "guide", "ogg_notice", "social_page", "share", "statistics",
// "short_link_base", "redeem", "egg_share_prefix" and "egg_share_suffix". A missing section or key reads as
// the address the game ships with.
#include <string>

std::string linkSetting(const std::string& key);

// Opens an address from the links section in the player's browser: http and
// https addresses, and "rom://" names of files inside the data folder. Returns
// false when the address was refused or no opener could be started. A failure
// is shown to the player in a banner (kNotOpenedText), also one the opener
// reports later, while the game goes on.
bool openLink(const std::string& address);
inline constexpr const char* kNotOpenedText = "The page could not be opened in a web browser.";
