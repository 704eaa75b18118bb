/*
 * Tests a string store kept in one JSON file: round trips, exact format, damaged or oversized
 * input, refused text, a folder that disappears, and a process killed while writing. What reached
 * the disk is checked by opening a second store on the same folder or by reading the raw bytes.
 * Log capture starts before the store under test is built wherever messages from opening matter.
 * The tests depend on Linux and POSIX calls such as fork, prctl and mkfifo, and one fixture
 * changes environment variables of the whole process, which it has to put back.
 */
#include "Engine/Platform/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

#include "Engine/Core/Log.h"
#include "TempFolder.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using EngineTests::TempFolder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Searching backwards from position 0 can match only at the start of the name, so rfind works as a
// "starts with" test here. The result keeps the order in which the folder lists its names.
std::vector<std::string> NamesStartingWith(const TempFolder& folder, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& name : folder.Names())
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    return out;
}

}  // namespace

TEST(PreferenceStore, ValuesSurviveReopenAndAreWrittenThroughAtOnce) {
    TempFolder root;
    const auto dataDir = root.Path() / "nested" / "Game";  // created on open
    // The awkward entries are an empty value, an empty key, JSON text inside a string, and a value
    // of 200000 characters. They must come back unchanged, apart from "plain", which is
    // overwritten below.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "1"},
        {"quotes \"and\" \\ slashes", "line\nbreak\ttab"},
        {"unicode", "\xc3\x89nergie \xe2\x80\x94 \xe8\x83\xbd\xe9\x87\x8f"},
        {"empty value", ""},
        {"", "empty key"},
        {"profile", R"({"coins":12,"levels":[1,2]})"},
        {"large", std::string(200000, 'z')},
    };
    LogCapture log;
    {
        PreferenceStore store(dataDir);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.FilePath(), dataDir / "prefs.json");
        for (auto& [key, value] : entries) store.SetString(key, value);
        store.SetString("plain", "2");
        store.SetString("doomed", "x");
        store.DeleteKey("doomed");
        // Deleting a key that does not exist must be silent, which the empty log at the end
        // confirms.
        store.DeleteKey("never there");

        // A second reader sees everything while the first is still alive: no Save needed.
        PreferenceStore reader(dataDir);
        EXPECT_EQ(reader.GetString("plain"), "2");
        EXPECT_EQ(reader.GetString("large"), std::string(200000, 'z'));
        EXPECT_FALSE(reader.HasKey("doomed"));
    }
    PreferenceStore reopened(dataDir);
    for (auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened.HasKey(key));
        // The fallback differs from the stored values, so getting "" for the entry "empty value"
        // proves the key was found and not merely defaulted.
        EXPECT_EQ(reopened.GetString(key, "fallback"), key == "plain" ? "2" : value);
    }
    EXPECT_FALSE(reopened.HasKey("doomed"));
    EXPECT_EQ(reopened.GetString("doomed", "fallback"), "fallback");
    // Without a fallback argument, a missing key reads as an empty string, so HasKey is needed to
    // tell it from a stored empty value.
    EXPECT_EQ(reopened.GetString("doomed"), "");
    // Save reports success even though the reopened store has no changes to write.
    EXPECT_TRUE(reopened.Save());
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST(PreferenceStore, FileFormatIsAPlainJsonObjectOfStrings) {
    // A file written by hand (or by an older build) loads as is.
    TempFolder folder;
    // Both values are JSON strings, though one looks like a number and the other holds escaped
    // JSON. The store hands them back as plain text and does not interpret them.
    TempFolder::WriteFile(folder.Path() / "prefs.json", R"({"volume": "0.5", "profile": "{\"coins\":3}"})");
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetString("volume"), "0.5");
    EXPECT_EQ(store.GetString("profile"), R"({"coins":3})");

    TempFolder fresh;
    PreferenceStore written(fresh.Path());
    // "b" is stored before "a", but the expected file lists "a" first: keys are written in sorted
    // order, with two spaces of indent and a newline at the end.
    written.SetString("b", "2");
    written.SetString("a", "say \"hi\"");
    EXPECT_EQ(TempFolder::ReadFile(fresh.Path() / "prefs.json"), "{\n  \"a\": \"say \\\"hi\\\"\",\n  \"b\": \"2\"\n}\n");
    // A leftover temporary file would show up here as a second name.
    EXPECT_THAT(fresh.Names(), ElementsAre("prefs.json"));
}

TEST(PreferenceStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Reason;
    };
    // The binary case passes its length, 4 escaped bytes plus the 7 of "garbage", because a plain
    // C string would end at the leading zero byte. In the last case a single non-string value
    // condemns the whole file, including the valid "music" entry.
    const Case cases[] = {
        {"truncated", R"({"music": "on", "coi)", "not valid JSON"},
        {"binary", std::string("\x00\xff\xfe\x01garbage", 11), "not valid JSON"},
        {"bad utf-8", "{\"music\": \"\xff\"}", "not valid JSON"},
        {"empty", "", "the file is empty"},
        {"array", R"(["music", "on"])", "not a JSON object"},
        {"number value", R"({"music": "on", "coins": 3})", "the value of 'coins' is not a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const auto file = folder.Path() / "prefs.json";
        TempFolder::WriteFile(file, c.Bytes);

        LogCapture log;
        // Opening is what moves the damaged file aside, so the checks below need no write first.
        PreferenceStore store(folder.Path());
        EXPECT_TRUE(store.IsPersistent());
        // Several of the damaged files contain a readable "music" entry. Nothing is salvaged from
        // them: the store starts empty.
        EXPECT_FALSE(store.HasKey("music"));

        // The test looks the kept copy up by prefix because it does not know the rest of the name.
        const auto aside = NamesStartingWith(folder, "prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        const auto asidePath = folder.Path() / aside[0];
        EXPECT_EQ(TempFolder::ReadFile(asidePath), c.Bytes);
        EXPECT_THAT(log.Texts(LogLevel::Warning),
                    ElementsAre("[PreferenceStore] " + Quoted(file) + " is damaged (" + c.Reason + "); kept it as " +
                                Quoted(asidePath) + " and started empty"));
        // The count covers the whole log, so the warning above must be its single entry, with
        // nothing added at another level.
        EXPECT_EQ(log.Entries().size(), 1u);

        // New writes go to a fresh file and leave the kept copy alone.
        store.SetString("music", "off");
        EXPECT_EQ(TempFolder::ReadFile(asidePath), c.Bytes);
        // Clearing here leaves the last check with messages from the second open alone, which must
        // find a healthy file and no reason to warn.
        log.Clear();
        PreferenceStore reopened(folder.Path());
        EXPECT_EQ(reopened.GetString("music"), "off");
        EXPECT_THAT(log.Texts(), IsEmpty());
    }
}

TEST(PreferenceStore, SecondDamagedFileDoesNotReplaceTheFirstKeptCopy) {
    TempFolder folder;
    LogCapture log;
    TempFolder::WriteFile(folder.Path() / "prefs.json", "first {");
    PreferenceStore first(folder.Path());
    // The first store has already moved its damaged file away, so the name is free for another
    // one. The two opens follow each other closely, and the kept names must differ even then.
    TempFolder::WriteFile(folder.Path() / "prefs.json", "second {");
    PreferenceStore second(folder.Path());

    std::vector<std::string> kept;
    for (auto& name : NamesStartingWith(folder, "prefs.json.damaged-"))
        kept.push_back(TempFolder::ReadFile(folder.Path() / name));
    // Sorting by content makes the comparison independent of how the kept files are named.
    std::sort(kept.begin(), kept.end());
    EXPECT_THAT(kept, ElementsAre("first {", "second {"));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST(PreferenceStore, RefusesTextThatIsNotUtf8) {
    TempFolder folder;
    PreferenceStore store(folder.Path());
    store.SetString("name", "ok");
    const std::string before = TempFolder::ReadFile(store.FilePath());

    LogCapture log;
    // The byte 0xc3 starts a two-byte sequence, but "(" is 0x28 and a continuation byte has to lie
    // in 0x80 to 0xbf. The pair is therefore invalid although "(" alone is fine.
    store.SetString("name", "bad \xc3(");
    store.SetString("\xff", "value");
    // A refused write leaves the earlier value in place, both in memory and, by the byte
    // comparison below, on disk.
    EXPECT_EQ(store.GetString("name"), "ok");
    EXPECT_FALSE(store.HasKey("\xff"));
    EXPECT_EQ(TempFolder::ReadFile(store.FilePath()), before);
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                ElementsAre("[PreferenceStore] refused to store key 'name': the key or value is not valid UTF-8",
                            "[PreferenceStore] refused to store key '\xff': the key or value is not valid UTF-8"));
}

TEST(PreferenceStore, WithoutAFolderItKeepsValuesInMemory) {
    TempFolder root;
    // A plain file where a parent folder is needed makes creation fail for any user, whereas a
    // permission-based obstacle would not stop root.
    const auto blocked = root.Path() / "file";
    TempFolder::WriteFile(blocked, "not a folder");

    LogCapture log;
    PreferenceStore unusable(blocked / "Game");
    PreferenceStore memoryOnly;
    // Both stores must behave alike, but the log may hold one warning: the store built without a
    // folder has nothing to complain about.
    for (PreferenceStore* store : {&unusable, &memoryOnly}) {
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->FilePath().empty());
        store->SetString("k", "v");
        EXPECT_EQ(store->GetString("k"), "v");
        store->DeleteKey("k");
        EXPECT_FALSE(store->HasKey("k"));
        // Save returns false because the value lives in memory alone, even though setting and
        // reading it worked.
        EXPECT_FALSE(store->Save());
    }
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                ElementsAre(AllOf(StartsWith("[PreferenceStore] cannot create folder " + Quoted(blocked / "Game")),
                                  HasSubstr("; preferences will not be saved"))));
    EXPECT_EQ(TempFolder::ReadFile(blocked), "not a folder");
}

TEST(PreferenceStore, FailedWritesAreKeptAndSavedOnceTheFolderIsBack) {
    TempFolder root;
    const auto dataDir = root.Path() / "Game";
    PreferenceStore store(dataDir);
    store.SetString("a", "1");

    // Take the folder away under the store: writes fail but nothing is lost.
    std::filesystem::rename(dataDir, root.Path() / "moved");
    // With a plain file under the folder's name, writing inside it fails with "Not a directory",
    // the reason expected in the warning.
    TempFolder::WriteFile(dataDir, "in the way");
    LogCapture log;
    store.SetString("b", "2");
    store.SetString("c", "3");
    // This is the third failed attempt after the two SetString calls, yet a single warning is
    // expected for the whole run of failures.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetString("c"), "3");
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                ElementsAre("[PreferenceStore] could not write " + Quoted(dataDir / "prefs.json") +
                            ": Not a directory; keeping changes in memory"));

    // The blocking file has to go first, since a folder cannot be renamed onto a plain file.
    std::filesystem::remove(dataDir);
    std::filesystem::rename(root.Path() / "moved", dataDir);
    // The folder that came back holds just "a". One successful Save must add both "b" and "c",
    // which had been waiting in memory.
    EXPECT_TRUE(store.Save());
    PreferenceStore reopened(dataDir);
    EXPECT_EQ(reopened.GetString("a"), "1");
    EXPECT_EQ(reopened.GetString("b"), "2");
    EXPECT_EQ(reopened.GetString("c"), "3");
}

// Saves the two environment variables that decide the default data folder and restores them after
// the test. The environment belongs to the whole process, so a value left behind would reach later
// tests.
class PreferenceStoreDefaultDir : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied into a string at once, because the pointer from getenv may
            // become invalid when the variable is changed. An unset variable is remembered as
            // nullopt, distinct from one that is set but empty.
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (auto& [name, value] : _saved) Set(name, value);
    }
    // No value removes the variable, while an empty string sets it to empty. The test needs both
    // states, and TearDown needs them to restore exactly what was there.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(PreferenceStoreDefaultDir, FollowsTheUserDataFolder) {
    struct Case {
        std::optional<std::string> XdgDataHome;
        std::optional<std::string> Home;
        std::string Expected;
    };
    // An absolute XDG_DATA_HOME gets the game's name appended directly. If it is unset, empty or
    // relative, the result is built from HOME, as in /home/player/.local/share/Roof.
    const Case cases[] = {
        {"/data/home", "/home/player", "/data/home/Roof"},
        {std::nullopt, "/home/player", "/home/player/.local/share/Roof"},
        {"", "/home/player", "/home/player/.local/share/Roof"},
        // A relative value is not a usable base and is ignored.
        {"relative/data", "/home/player", "/home/player/.local/share/Roof"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        Set("XDG_DATA_HOME", c.XdgDataHome);
        Set("HOME", c.Home);
        EXPECT_EQ(PreferenceStore::DefaultDataDir("Roof"), std::filesystem::path(c.Expected));
    }
}

// In each round a forked child writes without pause until the parent kills it after a random
// delay. The parent then parses the file and checks that it holds one whole version, newer than
// the one seen in the round before.
TEST(PreferenceStore, KillDuringWritesNeverLeavesAPartialFile) {
    // Every write stores one self-describing value: its number and a long run
    // of one letter that changes with each write. A mix of two versions or a
    // cut-off write cannot match the number it starts with.
    constexpr size_t Length = 512 * 1024;
    // Write 27, for example, is "27:" followed by 524288 letters "b", since 27 % 26 is 1.
    // Neighbouring writes use different letters, so a blend of the two cannot equal either.
    auto blobFor = [](long n) { return std::to_string(n) + ":" + std::string(Length, static_cast<char>('a' + n % 26)); };
    auto numberIn = [](const std::string& blob) { return std::stol(blob.substr(0, blob.find(':'))); };

    TempFolder folder;
    const auto file = folder.Path() / "prefs.json";
    // The fixed seed repeats the same delays on each run, though where a kill lands within a write
    // still depends on the machine.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 60000);
    long last = -1;

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // If the test process dies before it can kill the child, the kernel does so, and the
            // endless loop below does not outlive the test.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            PreferenceStore store(folder.Path());
            // Numbering continues from the stored value, so a round that finds 41 on disk begins
            // with 42. This is what lets the parent demand a growing number.
            long n = store.HasKey("blob") ? numberIn(store.GetString("blob")) + 1 : 0;
            store.SetString("blob", blobFor(n));
            // The byte is sent after one complete write, so the parent knows that the file exists
            // and already holds a newer value before it starts the delay.
            [[maybe_unused]] ssize_t written = write(ready[1], "r", 1);
            // The loop has no exit, which keeps the child from running on into the parent's
            // checks.
            for (;;) store.SetString("blob", blobFor(++n));
        }
        // Once the parent's copy of the write end is closed, a child that dies early makes the
        // read below return 0 and the assertion fail, where it would otherwise block.
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(writer, SIGKILL);
        int status = 0;
        // Waiting makes sure the writer is gone before the file is read, and the status check then
        // confirms that it died from a signal and did not exit by itself.
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The last argument turns parse exceptions off, so broken text yields a discarded value
        // that the next line can report.
        const auto doc = nlohmann::json::parse(TempFolder::ReadFile(file), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "the real file does not parse";
        ASSERT_TRUE(doc.is_object());
        ASSERT_EQ(doc.size(), 1u);
        ASSERT_TRUE(doc["blob"].is_string());
        const std::string blob = doc["blob"].get<std::string>();
        const long n = numberIn(blob);
        // Comparing inside ASSERT_TRUE keeps a failure message short, where ASSERT_EQ would print
        // two strings of half a megabyte.
        ASSERT_TRUE(blob == blobFor(n)) << "write " << n << " is not whole";
        // Each writer stored at least one value after the last one seen, and the
        // file never went back to an older version.
        EXPECT_GT(n, last);
        last = n;
    }

    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_TRUE(store.GetString("blob") == blobFor(last));
    EXPECT_THAT(log.Texts(), IsEmpty());
    // Temporary files of the killed writers are cleared on open.
    EXPECT_THAT(folder.Names(), ElementsAre("prefs.json"));
}

// Whatever stands under the file's name that is not a small regular file is left
// exactly as it is: the store neither reads it, nor waits on it, nor writes over it.
TEST(PreferenceStore, AnythingButASmallRegularFileIsLeftAloneAndTheStoreRunsInMemory) {
    struct Case {
        const char* Name;
        // Puts the obstacle at "file". The path "outside" lies in a second temporary folder and is
        // used by the case that links to a profile there.
        std::function<void(const std::filesystem::path& file, const std::filesystem::path& outside)> Make;
        std::string Reason;
    };
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero has no end,
    // so a store that simply read the path would hang on these cases.
    const Case cases[] = {
        {"a FIFO", [](auto& file, auto&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", [](auto& file, auto&) { std::filesystem::create_symlink("/dev/zero", file); },
         "it is a link, not a regular file"},
        {"a link to a profile elsewhere",
         [](auto& file, auto& outside) {
             TempFolder::WriteFile(outside, R"({"music": "on"})");
             std::filesystem::create_symlink(outside, file);
         },
         "it is a link, not a regular file"},
        {"a folder", [](auto& file, auto&) { std::filesystem::create_directory(file); }, "not a regular file"},
        {"a file over the limit",
         [](auto& file, auto&) {
             // The wrapping adds 11 bytes to the maximum, putting the file just over the limit. It
             // is valid JSON, so size is the one reason to turn it down.
             TempFolder::WriteFile(file, "{\"big\": \"" + std::string(PreferenceStore::MaxFileSize, 'x') + "\"}");
         },
         "larger than 4 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder, elsewhere;
        const auto file = folder.Path() / "prefs.json";
        const auto outside = elsewhere.Path() / "profile.json";
        c.Make(file, outside);
        // Taken after the obstacle is in place, so the later comparison shows what the store
        // itself added, moved or removed.
        const auto before = folder.Names();

        LogCapture log;
        PreferenceStore store(folder.Path());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("music"));
        EXPECT_THAT(log.Texts(LogLevel::Warning),
                    ElementsAre("[PreferenceStore] cannot read " + Quoted(file) + ": " + c.Reason +
                                "; preferences will not be saved"));
        store.SetString("music", "off");
        EXPECT_EQ(store.GetString("music"), "off");
        EXPECT_EQ(folder.Names(), before);  // nothing kept aside, nothing written
        // Just the case linking to a profile creates this file. The write above must not have
        // reached it through the link.
        if (std::filesystem::exists(outside)) {
            EXPECT_EQ(TempFolder::ReadFile(outside), R"({"music": "on"})");
        }
    }
}

TEST(PreferenceStore, ALinkPlantedUnderTheTemporaryNameIsNotWrittenThrough) {
    TempFolder folder, elsewhere;
    const auto target = elsewhere.Path() / "victim.txt";
    TempFolder::WriteFile(target, "untouched");
    // Mirrors the temporary name the store uses, which contains the process id. If the two drift
    // apart, the planted entry stays behind and the check that it is gone fails.
    const auto temp = folder.Path() / ("prefs.json.tmp." + std::to_string(::getpid()));
    for (const char* kind : {"link", "file"}) {
        SCOPED_TRACE(kind);
        // The store is opened before anything is planted, because opening clears leftover
        // temporary files and could remove the obstacle before the write meets it.
        PreferenceStore store(folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        std::filesystem::remove(temp);
        if (std::string(kind) == "link")
            std::filesystem::create_symlink(target, temp);
        else
            TempFolder::WriteFile(temp, "left over by an earlier run of this process id");
        LogCapture log;
        store.SetString("music", kind);
        EXPECT_THAT(log.Texts(), IsEmpty());
        EXPECT_EQ(TempFolder::ReadFile(target), "untouched");
        // symlink_status looks at the entry itself, so a link left behind is noticed whatever it
        // points to. The next check uses it to make sure the preferences file did not become a
        // link.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(store.FilePath())));
        EXPECT_EQ(PreferenceStore(folder.Path()).GetString("music"), kind);
    }
}
