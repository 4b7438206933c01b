// Platform start-up of the executable: answers --help and --version, else
// brings our platform layer up with the default data and user roots and runs
// the game's main with the game's screens.
#include "app/CommandLine.h"
#include "core/GameMain.h"
#include "platform/Platform.h"
#include "screens/GameScreens.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv, stdout, stderr))
        return *answered;
    platform::Options options;
    platform::init(options);
    GameScreens screens;
    const int code = gameMain(argc, argv, screens);
    platform::shutdown();
    return code;
}
