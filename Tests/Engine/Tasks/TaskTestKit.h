#pragma once
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Tasks/TaskScheduler.h"

namespace Engine::TaskTestKit {

using Steps = std::vector<std::string>;

// Records its own destruction, to show that a task's locals were destroyed.
struct Guard {
    Steps* Log;
    std::string Name;
    Guard(Steps& log, std::string name) : Log(&log), Name(std::move(name)) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { Log->push_back(Name + " destroyed"); }
};

inline std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown";
    }
}

// A current scheduler stepped with fixed deltas, with its failures captured.
class TaskFixture : public ::testing::Test {
protected:
    TaskFixture() {
        Scheduler.SetErrorHandler([this](std::exception_ptr error) { Errors.push_back(Describe(error)); });
    }

    void Step(float gameDelta = 0.25f, float realDelta = 0.25f) {
        GameTime += gameDelta;
        RealTime += realDelta;
        Scheduler.Advance(GameTime, RealTime);
    }

    // Declared before the scheduler: tasks it ends at teardown still write here.
    Steps Log;
    std::vector<std::string> Errors;
    float GameTime = 0.0f;
    float RealTime = 0.0f;
    TaskScheduler Scheduler;
    TaskScheduler::Scope CurrentScheduler{Scheduler};
};

}  // namespace Engine::TaskTestKit
