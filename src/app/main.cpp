// Platform start-up of the executable: answers --help and --version, else
// brings our platform layer up with the default data and user roots and runs
// the game's main with the game's screens.
#include <malloc.h>

#include "app/CommandLine.h"
#include "game/GameMain.h"
#include "platform/Platform.h"
#include "screens/GameScreens.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv, stdout, stderr))
        return *answered;
    // Pictures are decoded into buffers of megabytes, some freed after a few
    // frames (the splash, pixels decoded ahead). Left to itself the C library
    // raises its threshold for giving a block its own mapping each time such a
    // block is freed, so the later ones come from the heap and stay resident
    // once freed; a fixed threshold hands every large block back to the system.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    platform::Options options;
    if (!platform::init(options))
        return 1;   // no display: said on standard error
    GameScreens screens;
    const int code = gameMain(argc, argv, screens);
    platform::shutdown();
    return code;
}
