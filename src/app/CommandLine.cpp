/*
 * Answers the command line before the game starts. Each argument after the program name must be
 * --help or --version. The first other argument is reported on err along with the usage and gives
 * exit code 2. When both options are given, help wins over version. With neither, the result is
 * empty, which tells the caller to start the game.
 */
#include "app/CommandLine.h"

#include <cstring>

#ifndef QUORBLE_VERSION
// A build can define the version string; without one, --version prints this text.
#define QUORBLE_VERSION "trunk"
#endif

namespace {

const char kUsage[] = R"(Usage: quorble [--help | --version]

Quorble, a puzzle-platform game: guide a crowd of small creatures through
each level to its goal. Started without options, the game opens its window.

Options:
  --help       show this text and end
  --version    show the version and end

Controls:
                 keyboard                game pad
  steer          Left, Right or A, D     left stick or d-pad
  jump           Space, Up or W          A
  menus          arrow keys              left stick or d-pad
  confirm        Space or Return         A or Start
  back, pause    Escape or Backspace     B or Back
  full screen    F11 or Alt+Enter
  The mouse plays too: choose "finger" or "touch" on the options page.

Environment:
  QUORBLE_USER_DIR    the folder of the player's files, instead of the one
                      named below
  QUORBLE_DEBUG       1: debug lines on standard error
  QUORBLE_RENDERER    software or opengl: the renderer to use instead of the
                      one chosen for the graphics card

Files:
  The player's options, progress, statistics, downloaded map packs and the
  arcade's files live in $XDG_DATA_HOME/quorble, else ~/.local/share/quorble.
)";

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    bool help = false;
    bool version = false;
    // Scanning stops at the first unknown argument, so any later ones are never looked at. The
    // usage follows the error so that a mistyped option still shows what is accepted.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            help = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            version = true;
        } else {
            std::fprintf(err, "quorble: unknown argument '%s'\n\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (help)
        std::fputs(kUsage, out);
    else if (version)
        std::fputs("quorble " QUORBLE_VERSION "\n", out);
    else
        return std::nullopt;
    // A failed write to out turns the exit code from 0 into 1, so help and version report output
    // errors instead of ending as if they had succeeded.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}
