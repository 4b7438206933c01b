// The executable's command line, run as a player runs it: the real binary of
// the build, its exit code and what it writes on standard output and error.
// An argument the game does not know must never start the game (the guard
// would kill it, and the row fails).
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/platform_env.h"

#include <string>
#include <vector>

namespace {

using testsupport::ProgramRun;

// What --help must name: the options, the controls, the environment variables
// and where the player's files live.
const char* const kHelpNames[] = {
    "Usage: quorble", "--help", "--version", "F11", "Escape", "game pad",
    "QUORBLE_USER_DIR", "QUORBLE_DEBUG", "QUORBLE_RENDERER", "~/.local/share/quorble",
};

enum class Says { Usage, Version, Nothing };

struct Case {
    std::vector<std::string> args;
    int exitCode;
    Says out;   // on standard output
    Says err;   // on standard error
};

const Case kCases[] = {
    {{"--help"}, 0, Says::Usage, Says::Nothing},
    {{"--version"}, 0, Says::Version, Says::Nothing},
    {{"--version", "--help"}, 0, Says::Usage, Says::Nothing},
    {{"-h"}, 2, Says::Nothing, Says::Usage},
    {{"--fullscreen"}, 2, Says::Nothing, Says::Usage},
    {{"level.xml"}, 2, Says::Nothing, Says::Usage},
    {{"--help", "--bogus"}, 2, Says::Nothing, Says::Usage},
    {{""}, 2, Says::Nothing, Says::Usage},
};

void expectSays(const std::string& text, Says says, const std::string& where)
{
    switch (says) {
    case Says::Nothing:
        EXPECT_EQ(text, "") << where;
        break;
    case Says::Version:
        EXPECT_EQ(text, "quorble " QUORBLE_VERSION "\n") << where;
        break;
    case Says::Usage:
        for (const char* name : kHelpNames)
            EXPECT_NE(text.find(name), std::string::npos) << where << " lacks " << name << ":\n" << text;
        break;
    }
}

class CommandLine : public testing::Test {
protected:
    ProgramRun run(const std::vector<std::string>& args, const std::string& stdoutPath = "")
    {
        testsupport::Program program;
        program.argv.push_back(testsupport::buildRoot() + "/quorble");
        program.argv.insert(program.argv.end(), args.begin(), args.end());
        program.env = testsupport::environmentWith({}, {"QUORBLE_USER_DIR=" + user_.path()});
        program.stdoutPath = stdoutPath;
        program.guardSeconds = 30;
        return testsupport::runProgram(program);
    }

private:
    testsupport::TempDir user_;
};

TEST_F(CommandLine, AnswersHelpAndVersionAndRefusesEverythingElse)
{
    for (const Case& c : kCases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += " '" + a + "'";
        const ProgramRun result = run(c.args);
        EXPECT_FALSE(result.timedOut) << shown << ": the game started";
        EXPECT_EQ(result.exitCode, c.exitCode) << shown;
        expectSays(result.out, c.out, shown + " on standard output");
        if (c.err == Says::Usage) {
            EXPECT_NE(result.err.find("unknown argument"), std::string::npos) << shown << ": " << result.err;
        }
        expectSays(result.err, c.err, shown + " on standard error");
    }
}

TEST_F(CommandLine, HelpThatCannotBeWrittenIsAFailure)
{
    for (const char* option : {"--help", "--version"}) {
        const ProgramRun result = run({option}, "/dev/full");
        EXPECT_NE(result.exitCode, 0) << option;
        EXPECT_FALSE(result.timedOut) << option;
    }
}

// Started where no display can be reached (a text console, ssh), the game
// says so in one line and ends at once: it never runs unseen.
TEST(NoDisplay, TheGameSaysWhyInOneLineAndEndsWithStatusOne)
{
    const struct {
        const char* name;
        std::vector<std::string> env;
        const char* says;
    } cases[] = {
        {"neither variable", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"an X display that is not there", {"DISPLAY=:97"}, "DISPLAY=:97"},
        {"a Wayland display that is not there", {"WAYLAND_DISPLAY=quorble-no-display"},
         "WAYLAND_DISPLAY=quorble-no-display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir user;
        testsupport::Program program;
        program.argv = {testsupport::buildRoot() + "/quorble"};
        std::vector<std::string> add = c.env;
        add.push_back("QUORBLE_USER_DIR=" + user.path());
        program.env = testsupport::environmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QUORBLE_DEBUG"},
                                                   add);
        program.guardSeconds = 10;   // it would otherwise run unseen for ever
        const ProgramRun result = testsupport::runProgram(program);
        EXPECT_FALSE(result.timedOut) << "the game ran without a display";
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line:\n" << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

} // namespace
