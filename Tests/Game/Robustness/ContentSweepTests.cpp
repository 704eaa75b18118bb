// Every member of every content file changed once, each change played in its own child
// process: 300 idle frames, which must reach a level or stop cleanly, then a short
// scripted play into combat. A signal, a sanitizer report, a hang or a game that sits
// on the loading cover without a word fails the case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Code/Composition/GameSetup.h"
#include "Engine/Core/Screen.h"
#include "Engine/Input/InputScript.h"
#include "Engine/TestKit/TestHost.h"
#include "RobustnessKit.h"

namespace RobustnessTests {
namespace {

using Json = nlohmann::ordered_json;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The sweep's shards run side by side under ctest. The release build plays every case. The
// sanitizer build, several times slower, plays a fixed share (every fourth case of a shard, a
// different quarter per shard), so its reports show for every kind of change and every file;
// the other compiler's build, there to check the code compiles the same, plays as large a share.
constexpr int kShards = 24;
#if defined(__clang__)
constexpr bool kOtherCompiler = !kSanitized;
#else
constexpr bool kOtherCompiler = false;
#endif
constexpr int kSharedOut = 4;
constexpr int kIdleFrames = 300;
const auto kCaseTimeout = std::chrono::seconds(kSanitized ? 120 : 40);

enum class Change { Remove, Null, WrongType, Zero, MinusOne, Huge, LargestInt, EmptyString, BadReference, Count };

const char* ChangeName(Change c) {
    switch (c) {
        case Change::Remove: return "removed";
        case Change::Null: return "null";
        case Change::WrongType: return "wrong type";
        case Change::Zero: return "0";
        case Change::MinusOne: return "-1";
        case Change::Huge: return "1e30";
        case Change::LargestInt: return "2147483647";
        case Change::EmptyString: return "\"\"";
        case Change::BadReference: return "bad reference";
        case Change::Count: break;
    }
    return "?";
}

Json WrongTypeFor(const Json& v) {
    if (v.is_string()) return Json(7);
    if (v.is_number() || v.is_boolean()) return Json("x");
    if (v.is_array()) return Json::object();
    return Json::array();
}

struct SweepCase {
    std::string File;  // relative to Assets/
    std::string Path;  // the JSON path of the member; "$" with Deleted for the whole file
    Change Kind = Change::Remove;
    bool Deleted = false;
    std::string Text;  // the changed file

    std::string Describe() const {
        return Deleted ? File + ": deleted" : File + ": " + Path + " " + ChangeName(Kind);
    }
};

// Changes that are known not to hold yet, each with why; they still run, and are reported.
struct Expected {
    const char* Case;
    const char* Reason;
};
const std::vector<Expected> kExpectedFailures = {};

std::vector<SweepCase> MakeCases() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(ROOF_ASSETS_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<SweepCase> cases;
    std::size_t counter = 0;
    for (const auto& file : files) {
        const std::string relative = fs::relative(file, ROOF_ASSETS_DIR).generic_string();
        cases.push_back({relative, "$", Change::Remove, true, ""});
        const Json original = Json::parse(Engine::TempFolder::ReadFile(file));
        // Paths first (the walk must not see its own changes), then one change per member,
        // the kinds taken in turn so each file meets each kind.
        std::vector<std::string> paths;
        std::vector<Json::json_pointer> pointers;
        std::function<void(const Json&, const std::string&, const Json::json_pointer&)> collect =
            [&](const Json& node, const std::string& path, const Json::json_pointer& ptr) {
                if (node.is_object()) {
                    for (auto& [k, v] : node.items()) {
                        paths.push_back(path + "." + k);
                        pointers.push_back(ptr / k);
                        collect(v, path + "." + k, ptr / k);
                    }
                } else if (node.is_array()) {
                    for (std::size_t i = 0; i < node.size(); ++i)
                        collect(node[i], path + "[" + std::to_string(i) + "]", ptr / i);
                }
            };
        collect(original, "$", Json::json_pointer());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const auto kind = static_cast<Change>(counter++ % static_cast<std::size_t>(Change::Count));
            Json changed = original;
            Json& member = changed[pointers[i]];
            switch (kind) {
                case Change::Remove: changed[pointers[i].parent_pointer()].erase(pointers[i].back()); break;
                case Change::Null: member = nullptr; break;
                case Change::WrongType: member = WrongTypeFor(member); break;
                case Change::Zero: member = 0; break;
                case Change::MinusOne: member = -1; break;
                case Change::Huge: member = 1e30; break;
                case Change::LargestInt: member = INT_MAX; break;
                case Change::EmptyString: member = ""; break;
                case Change::BadReference: member = "Nowhere/Missing#Nothing"; break;
                case Change::Count: break;
            }
            cases.push_back({relative, paths[i], kind, false, changed.dump(2) + "\n"});
        }
    }
    return cases;
}

const std::vector<SweepCase>& Cases() {
    static const std::vector<SweepCase> cases = MakeCases();
    return cases;
}

// The play after the idle frames: the menu's play control, a turret onto the board, then fight.
const char* kPlay =
    "pointer down 360 300\npointer up 360 300\nwait 80\n"
    "pointer down 135 250\nwait 1\npointer move 200 400\nwait 1\npointer move 298 692\nwait 3\n"
    "pointer up 298 692\nwait 20\n"
    "pointer down 570 70\npointer up 570 70\nwait 480\n";

// What the child reports by its exit status.
enum ChildStatus { kReached = 0, kStopped = 1, kNeverReached = 3, kSetupFailed = 4 };

// Runs one case in this (child) process and exits.
[[noreturn]] void PlayCase(const fs::path& assets) {
    int status = kSetupFailed;
    {
        Engine::Screen::SetSize(720, 1280);
        Engine::TestHostOptions options;
        options.AssetsDir = assets;
        Engine::TestHost test(options);
        GameSetup::Register(test.Host());
        Engine::GameHost& host = test.Host();
        auto reached = [&] {
            for (const auto& line : test.Log().Texts())
                if (line.rfind("[LevelInitSystem] Init ", 0) == 0) return true;
            return false;
        };
        if (!test.Boot(0)) {
            status = host.Stopped() ? kStopped : kNeverReached;
        } else {
            for (int i = 0; i < kIdleFrames && !host.Stopped(); ++i) host.Step(1.0f / 60.0f);
            if (host.Stopped()) {
                status = kStopped;
            } else if (!reached()) {
                status = kNeverReached;
            } else {
                auto script = std::make_unique<Engine::InputScript>();
                std::string error;
                if (Engine::InputScript::Parse(kPlay, *script, error)) {
                    host.SetScript(std::move(script));
                    for (int i = 0; i < 640 && !host.Stopped(); ++i) host.Step(1.0f / 60.0f);
                    status = host.Stopped() ? kStopped : kReached;
                }
            }
        }
    }
    std::fflush(stderr);
    ::_exit(status);
}

struct Result {
    bool Ok = true;
    std::string Symptom;
};

bool HasSanitizerReport(const std::string& err) {
    return err.find("ERROR: AddressSanitizer") != std::string::npos ||
           err.find("ERROR: LeakSanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

Result RunCase(const SweepCase& c, const AssetsCopy& assets, const fs::path& errFile) {
    const fs::path file = assets.Root() / c.File;
    const std::string original = Engine::TempFolder::ReadFile(file);
    if (c.Deleted) fs::remove(file);
    else Engine::TempFolder::WriteFile(file, c.Text);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        PlayCase(assets.Root());
    }
    int status = 0;
    bool hung = false;
    const auto deadline = std::chrono::steady_clock::now() + kCaseTimeout;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Engine::TempFolder::WriteFile(file, original);
    const std::string err = Engine::TempFolder::ReadFile(errFile);
    Result r;
    if (hung) {
        r = {false, "hangs (no end within " + std::to_string(kCaseTimeout.count()) + " s)"};
    } else if (HasSanitizerReport(err)) {
        const auto at = err.find("ERROR: ") != std::string::npos ? err.find("ERROR: ") : err.find("runtime error:");
        r = {false, "sanitizer report: " + err.substr(at, std::min<std::size_t>(err.find('\n', at) - at, 200))};
    } else if (WIFSIGNALED(status)) {
        r = {false, "signal " + std::to_string(WTERMSIG(status))};
    } else if (WEXITSTATUS(status) == kNeverReached) {
        r = {false, "never reaches a level and does not stop"};
    } else if (WEXITSTATUS(status) != kReached && WEXITSTATUS(status) != kStopped) {
        r = {false, "child status " + std::to_string(WEXITSTATUS(status)) + ": " + err.substr(0, 200)};
    }
    return r;
}

class ContentSweep : public ::testing::TestWithParam<int> {};

TEST_P(ContentSweep, NoSignalNoReportNoHangNoSilentCover) {
    const int shard = GetParam();
    AssetsCopy assets;
    const fs::path errFile = assets.Folder().Path() / "stderr.txt";
    for (std::size_t i = static_cast<std::size_t>(shard); i < Cases().size(); i += kShards) {
        if ((kSanitized || kOtherCompiler) &&
            (i / kShards) % kSharedOut != static_cast<std::size_t>(shard) % kSharedOut)
            continue;
        const SweepCase& c = Cases()[i];
        const Result r = RunCase(c, assets, errFile);
        const std::string name = c.Describe();
        const auto expected = std::find_if(kExpectedFailures.begin(), kExpectedFailures.end(),
                                           [&](const Expected& e) { return name == e.Case; });
        if (expected != kExpectedFailures.end()) {
            if (r.Ok) std::printf("[sweep] now holds, take it off the expected list: %s\n", name.c_str());
            else std::printf("[sweep] expected failure (%s): %s: %s\n", expected->Reason, name.c_str(),
                             r.Symptom.c_str());
            continue;
        }
        EXPECT_TRUE(r.Ok) << "[sweep] " << name << ": " << r.Symptom;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ContentSweep, ::testing::Range(0, kShards));

}  // namespace
}  // namespace RobustnessTests
