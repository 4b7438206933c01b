#include "screens/DownloadPage.h"

#include <memory>

#include "core/Button.h"
#include "core/Collision.h"
#include "core/Engine.h"
#include "platform/s3eExt.h"
#include "progress/MapDownloader.h"
#include "progress/PlayerProgress.h"

void DownloadPage::build()
{
    if (PlayerProgress* progress = menu.context.progress)
        addPacks(progress->downloadedPacks());
}

void DownloadPage::entered()
{
    // Its own picture in the bottom right corner: drawn with the back button's
    // picture beside the back button it read as a second back button, and the
    // two overlapped.
    buttons.push_back(std::make_unique<Button>("add", "menu", 1, 0, 0, 64, 64, 0.0, [this] { promptForMapPack(); },
                                               376, truncateToInt(menu.height() - 84.0), false));
    // Without downloaded packs the add button is the page's only one: it takes
    // the selection, so keys and pad reach it too.
    if (menu.selectedIndex() < 0)
        menu.selectIndex(0);
}

void DownloadPage::promptForMapPack()
{
    Engine& game = menu.game;
    if (!s3eOSReadStringAvailable())
        return;
    const char* text = s3eOSReadStringUTF8("Enter an URL or Mappack code", 0);
    // The prompt ran its own frames: that time is no backlog of steps.
    game.resetFrameTimer();
    if (text)
        menu.context.mapDownloader.download(text);
}
