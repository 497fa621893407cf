/*
 * Feeds script text to the parser and compares the commands, or the error, that come back.
 * Commands keep the order of the text and carry their line number, counted from 1 with skipped
 * lines included, so that later messages can point into the file. Path, key, file and log
 * arguments land in text, and a drag's second path in target. A bad line gives an error and an
 * empty command list, not the part read so far.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

TEST(Script, ParsesEveryCommandAndSkipsBlankAndCommentLines)
{
    // Fourteen lines, of which the comment and the empty one give no command, leaving 12. The wait
    // line ends in \r\n and the frames line has blanks on both sides, neither of which may reach
    // the arguments.
    const char* text = "# warm up\n"
                       "wait 1.5\r\n"
                       "\n"
                       "   frames 3  \n"
                       "key a\n"
                       "key Escape\n"
                       "down 10 20.5\n"
                       "move -1 2\n"
                       "up 3 4\n"
                       "click Normal/BattleWindow/BtnOrder\n"
                       "drag Tray/Slot0 Tray/Slot1\n"
                       "screenshot out dir/shot.png\n"
                       "prefs\n"
                       "log order   accepted\n";
    Script::ParseResult parsed = Script::Parse(text, "run.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const std::vector<ScriptCommand>& c = parsed.script.Commands();
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].type, ScriptCommandType::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].type, ScriptCommandType::Frames);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].text, "A") << "a single letter names its key in upper case";
    EXPECT_EQ(c[3].text, "Escape");
    EXPECT_EQ(c[4].type, ScriptCommandType::Down);
    EXPECT_EQ(c[4].point, engine::Vec2(10.0f, 20.5f));
    EXPECT_EQ(c[5].type, ScriptCommandType::Move);
    EXPECT_EQ(c[5].point, engine::Vec2(-1.0f, 2.0f));
    EXPECT_EQ(c[6].type, ScriptCommandType::Up);
    EXPECT_EQ(c[7].type, ScriptCommandType::Click);
    EXPECT_EQ(c[7].text, "Normal/BattleWindow/BtnOrder");
    EXPECT_EQ(c[8].type, ScriptCommandType::Drag);
    EXPECT_EQ(c[8].text, "Tray/Slot0");
    EXPECT_EQ(c[8].target, "Tray/Slot1");
    // A screenshot takes the rest of its line as the file name, so a blank in it needs no quotes.
    EXPECT_EQ(c[9].text, "out dir/shot.png");
    EXPECT_EQ(c[10].type, ScriptCommandType::Prefs);
    // The run of blanks inside a log text is kept, not squeezed to one.
    EXPECT_EQ(c[11].text, "order   accepted");
    EXPECT_EQ(c[11].line, 14);
}

TEST(Script, ABadLineIsAnErrorNamingTheFileAndLine)
{
    struct Case {
        const char* line;
        const char* error;
    };
    // Command words are case sensitive, so Wait is unknown. Too few, too many and malformed
    // arguments share one message for each command, and a quote left open is reported ahead of any
    // argument count.
    const Case cases[] = {
        {"fly away", "unknown command \"fly\""},
        {"Wait 1", "unknown command \"Wait\""},
        {"wait", "wait needs one number of seconds, 0 or more"},
        {"wait -1", "wait needs one number of seconds, 0 or more"},
        {"wait 1 2", "wait needs one number of seconds, 0 or more"},
        {"wait soon", "wait needs one number of seconds, 0 or more"},
        {"frames 1.5", "frames needs one whole number of frames, 0 or more"},
        {"frames -2", "frames needs one whole number of frames, 0 or more"},
        {"key", "key needs one key name"},
        {"down 1", "down needs two numbers: X Y in window pixels"},
        {"up 1 y", "up needs two numbers: X Y in window pixels"},
        {"click", "click needs one scene path"},
        {"shown", "shown needs one part of an object name"},
        {"shown a b", "shown needs one part of an object name"},
        {"click A B", "click needs one scene path"},
        {"drag A", "drag needs two scene paths: from and to"},
        {"screenshot", "screenshot needs a file"},
        {"prefs all", "prefs takes no arguments"},
        {"log", "log needs a text"},
        {"click \"unterminated", "a quote is opened and never closed"},
        {"drag \"A B\" \"C", "a quote is opened and never closed"},
    };
    for (const Case& c : cases) {
        // The comment, the empty line and a good command come first, which puts the tested line at
        // number 4.
        Script::ParseResult parsed = Script::Parse(std::string("# header\n\nframes 1\n") + c.line + "\nframes 1\n", "s.txt");
        EXPECT_FALSE(parsed.Ok()) << c.line;
        EXPECT_EQ(parsed.error, std::string("s.txt:4: ") + c.error);
        EXPECT_TRUE(parsed.script.Commands().empty());
    }
}

TEST(Script, AMissingFileIsAnError)
{
    Script::ParseResult parsed = Script::Load("/nonexistent/forgeyard/script.txt");
    EXPECT_FALSE(parsed.Ok());
    // The file was never read, so this message carries no line number.
    EXPECT_EQ(parsed.error, "Cannot read script file \"/nonexistent/forgeyard/script.txt\"");
}

TEST(Script, AQuotedPathMayHoldBlanks)
{
    // Quotes group words into one argument and are not part of the result. In a log line they have
    // no such meaning, so a single one is no error there.
    Script::ParseResult parsed = Script::Parse("click \"Win/BuildScroll View/Line\"\n"
                                               "drag \"A B/C\" D\n"
                                               "log a lone \" quote in a text\n",
                                               "run.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const std::vector<ScriptCommand>& c = parsed.script.Commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].text, "Win/BuildScroll View/Line");
    EXPECT_EQ(c[1].text, "A B/C");
    EXPECT_EQ(c[1].target, "D");
    EXPECT_EQ(c[2].text, "a lone \" quote in a text") << "a log text is taken as it stands";
    // The quoted part counts as one path and C as a second, which click does not take.
    EXPECT_FALSE(Script::Parse("click \"A B\" C\n", "run.txt").Ok()) << "still one path";
}
