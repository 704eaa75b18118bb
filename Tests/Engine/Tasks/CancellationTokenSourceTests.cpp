#include "Engine/Tasks/CancellationTokenSource.h"

#include <gtest/gtest.h>

#include <utility>

namespace Engine {
namespace {

TEST(CancellationToken, DefaultTokenNeverCancels) {
    CancellationToken token;
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(token.CanBeCancelled());
}

TEST(CancellationTokenSource, CancelReachesEveryCopyOfItsTokens) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    CancellationToken copy = token;
    EXPECT_TRUE(token.CanBeCancelled());
    EXPECT_FALSE(copy.IsCancellationRequested());

    source.Cancel();
    source.Cancel();
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(copy.IsCancellationRequested());
    EXPECT_TRUE(source.Token().IsCancellationRequested());
}

TEST(CancellationTokenSource, DisposeAndResetLeaveEarlierTokensAsTheyWere) {
    CancellationTokenSource source;
    CancellationToken live = source.Token();
    source.Dispose();
    source.Cancel();  // nothing left to cancel
    EXPECT_TRUE(source.IsDisposed());
    EXPECT_FALSE(live.IsCancellationRequested());
    EXPECT_FALSE(source.Token().CanBeCancelled());

    source.Reset();
    CancellationToken fresh = source.Token();
    source.Cancel();
    EXPECT_TRUE(fresh.IsCancellationRequested());
    EXPECT_FALSE(live.IsCancellationRequested());

    source.Reset();
    EXPECT_FALSE(source.IsCancellationRequested());
    EXPECT_TRUE(fresh.IsCancellationRequested());  // a cancelled token stays cancelled
}

TEST(CancellationTokenSource, MoveHandsOverTheState) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    CancellationTokenSource moved = std::move(source);
    EXPECT_TRUE(source.IsDisposed());
    moved.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());

    source = std::move(moved);
    EXPECT_FALSE(source.IsDisposed());
    EXPECT_TRUE(source.IsCancellationRequested());
}

}  // namespace
}  // namespace Engine
