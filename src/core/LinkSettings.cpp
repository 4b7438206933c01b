/*
 * Looks up link addresses in the stored "links" section, falling back to the built-in table, and
 * opens them through the platform's OS exec, showing a banner when that fails.
 */
#include "core/LinkSettings.h"

#include <map>

#include "core/storage/PersistenceStore.h"
#include "core/WidgetHost.h"
#include "platform/s3eExt.h"

namespace {
const std::string kSection = "links";

// Built once on first use; its keys are the names callers pass to linkSetting.
const std::map<std::string, std::string>& shippedLinks()
{
    static const std::map<std::string, std::string> links = {
        {"guide", "rom://webviewcontent/guide.html"},
        {"ogg_notice", "https://quorble.example.org/ogg-vorbis"},
        {"social_page", "https://social.example.org/quorble"},
        {"share", "https://share.example.org/intent?text=I%20am%20guiding%20Quorbles%20home%21"
                  "%20https%3A%2F%2Fquorble.example.org"},
        {"statistics", "https://quorble.example.org/stats"},
        {"short_link_base", "https://quorble.example.org/p/"},
        {"redeem", "qrbl.example/code"},
        // The egg page shares prefix + the number of eggs found + suffix.
        {"egg_share_prefix", "https://share.example.org/intent?text=I%20found%20"},
        {"egg_share_suffix", "%20eggs%20in%20Quorble%21%20https%3A%2F%2Fquorble.example.org"},
    };
    return links;
}
}

std::string linkSetting(const std::string& key)
{
    const auto shipped = shippedLinks().find(key);
    // An unknown key falls back to an empty string, which is then also what a missing stored value
    // returns.
    const std::string fallback = shipped == shippedLinks().end() ? std::string() : shipped->second;
    if (!gPersistenceStore)
        return fallback;
    // The section is loaded only for this one read and unloaded afterwards, so each call reads the
    // store afresh.
    gPersistenceStore->loadSection(kSection);
    const std::string value = gPersistenceStore->getStringOr(kSection, key, fallback);
    gPersistenceStore->unloadSection(kSection);
    return value;
}

namespace {
void tellNotOpened()
{
    widgetHost().showBanner(kNotOpenedText);
}
} // namespace

bool openLink(const std::string& address)
{
    // The opener says whether it could open the address only when it ends,
    // a moment later: that failure is told when it comes.
    s3eOSExecSetFailureHandler(tellNotOpened);
    // Both an unavailable exec service and a refused launch fall through to the banner and a false
    // result.
    if (s3eOSExecAvailable() && s3eOSExecExecute(address.c_str(), false) == S3E_RESULT_SUCCESS)
        return true;
    tellNotOpened();
    return false;
}
