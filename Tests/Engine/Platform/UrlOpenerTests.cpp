/*
 * Tests the filter that decides which links may be opened, then two openers that apply it: one
 * records links and the other starts a launcher process. A small shell script stands in for the
 * launcher and reports its arguments through a file. It runs separately from the test, so its
 * output is awaited by polling. Refusals and failed starts are checked by return value and by the
 * exact log text.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Engine/Core/Log.h"
#include "Engine/Platform/RecordingUrlOpener.h"
#include "Engine/Platform/SystemUrlOpener.h"
#include "Engine/Platform/WebUrl.h"
#include "TempFolder.h"

using Engine::IsWebUrl;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::RecordingUrlOpener;
using Engine::SystemUrlOpener;
using EngineTests::TempFolder;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(WebUrl, OnlyAbsoluteHttpAndHttpsLinksWithAHostPass) {
    struct Case {
        std::string Url;
        bool Expected;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"http://example.com/path?q=1&r=2#part", true},
        {"HTTPS://Example.com/", true},
        {"https://user@example.com:8080/", true},
        {"http://[::1]:8080/", true},
        {"https://example.com/?q=$(reboot);`id`|cat&x='y'", true},  // harmless: no shell runs it
        {"https://example.com/\xc3\xa9t\xc3\xa9", true},
        {"", false},
        {"example.com", false},
        {"//example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"steam://run/1", false},
        {"httpss://example.com", false},
        {"http:example.com", false},
        {"https:/example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/path", false},
        {"https://:80/", false},
        {"http://[]/", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--help", false},
        {"https://example.com\t", false},
        {"https://example.com/\x7f", false},
        {"-https://example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebUrl(c.Url), c.Expected) << '"' << c.Url << '"';
}

TEST(RecordingUrlOpener, RecordsLinksAndRefusesOthersLikeTheDesktop) {
    LogCapture log;
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://example.com/privacy"));
    EXPECT_FALSE(opener.Open("file:///home/player/.ssh/id_rsa"));
    EXPECT_FALSE(opener.Open("https://example.com\n[Error] fake line"));
    EXPECT_THAT(opener.Opened, ElementsAre("https://example.com/privacy"));
    // The list keeps the refused link as it was given, while the warning below shows its newline
    // as \x0a. Written raw, the newline would make the rest of the link look like a separate log
    // line.
    EXPECT_THAT(opener.Refused,
                ElementsAre("file:///home/player/.ssh/id_rsa", "https://example.com\n[Error] fake line"));
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                ElementsAre("[UrlOpener] refused to open 'file:///home/player/.ssh/id_rsa': only http and https "
                            "links are opened",
                            "[UrlOpener] refused to open 'https://example.com\\x0a[Error] fake line': only http and "
                            "https links are opened"));
}

namespace {

// A stand-in launcher that writes how many arguments it got and the first one.
std::filesystem::path WriteRecordingLauncher(const TempFolder& folder) {
    const auto script = folder.Path() / "launcher";
    // The script prints the argument count and the first argument to a ".part" file, then renames
    // it to ".out". Polling for ".out" therefore cannot catch a half-written file.
    TempFolder::WriteFile(script,
                      "#!/bin/sh\n"
                      "printf '%s\\n' \"$#\" \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
    // Without the execute bit the script could not be started as a program.
    chmod(script.c_str(), 0755);
    return script;
}

std::string WaitForFile(const std::filesystem::path& path) {
    // Generous: the launcher is a separate process on a possibly busy machine.
    for (int i = 0; i < 3000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Reached when the file appears or after 3000 waits of 10 ms, about 30 seconds, so a launcher
    // that does not report cannot hang the test.
    return TempFolder::ReadFile(path);
}

}  // namespace

TEST(SystemUrlOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
    TempFolder folder;
    const auto launcher = WriteRecordingLauncher(folder);
    const auto marker = folder.Path() / "ran";
    // ${IFS} stands where a command would need a space, because the filter refuses links with
    // spaces. If a shell expanded this text, touch would create the marker file.
    const std::string url = "https://example.com/?a=$(touch${IFS}" + marker.string() + ");b=`touch${IFS}" +
                            marker.string() + "`|&x='y'\"z\"";
    ASSERT_TRUE(IsWebUrl(url));

    LogCapture log;
    SystemUrlOpener opener(launcher.string());
    EXPECT_TRUE(opener.Open(url));
    // The launcher is not our child: nothing is left for the game to reap.
    int status = 0;
    // With -1 for any child, ECHILD means the process has no children at all, neither running nor
    // waiting to be collected.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // The leading 1 is the argument count, showing the link was not split. Waiting here also
    // ensures the launcher has run before the marker is looked for.
    EXPECT_EQ(WaitForFile(launcher.string() + ".out"), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST(SystemUrlOpener, RefusesOtherLinksWithoutStartingAnything) {
    LogCapture log;
    // A launcher that cannot start would add its own warning if it were tried.
    SystemUrlOpener opener("/nonexistent/launcher");
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_THAT(log.Texts(), ElementsAre("[UrlOpener] refused to open 'file:///etc/passwd': only http and https "
                                         "links are opened"));
}

TEST(SystemUrlOpener, ReportsALauncherThatCannotStart) {
    // One launcher is a full path and the other a bare name to be looked up on PATH. Both failures
    // must reach the caller as a false result from Open, with the system's reason in the log.
    const std::string launchers[] = {"/nonexistent/launcher", "roof-no-such-launcher-on-path"};
    for (const auto& launcher : launchers) {
        SCOPED_TRACE(launcher);
        LogCapture log;
        SystemUrlOpener opener(launcher);
        EXPECT_FALSE(opener.Open("https://example.com"));
        EXPECT_THAT(log.Texts(),
                    ElementsAre("[UrlOpener] could not start '" + launcher + "': No such file or directory"));
    }
}
