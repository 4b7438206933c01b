// Platform start-up of the executable: brings our platform layer up with the
// default data and user roots and runs the game's main.
#include "core/GameMain.h"
#include "platform/Platform.h"

int main(int argc, char** argv)
{
    platform::Options options;
    platform::init(options);
    const int code = gameMain(argc, argv);
    platform::shutdown();
    return code;
}
