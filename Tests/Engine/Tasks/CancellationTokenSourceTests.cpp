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

// Tokens share the state by count: whichever of them and the source goes last
// frees it (the sanitised build checks the freeing), and assigning keeps each
// token bound to the state it was given.
TEST(CancellationToken, AssignedTokensFollowTheirOwnSourcesAndOutliveThem) {
    CancellationToken kept;
    {
        CancellationTokenSource a, b;
        CancellationToken fromA = a.Token();
        CancellationToken fromB = b.Token();
        kept = fromA;
        fromA = fromB;  // now bound to b
        const CancellationToken& self = fromA;
        fromA = self;
        CancellationToken moved = std::move(fromB);
        EXPECT_FALSE(fromB.CanBeCancelled()) << "a token moved from is a default one";
        b.Cancel();
        EXPECT_TRUE(fromA.IsCancellationRequested());
        EXPECT_TRUE(moved.IsCancellationRequested());
        EXPECT_FALSE(kept.IsCancellationRequested());
        a.Cancel();
    }
    // Both sources and the other tokens are gone; this one still reads a's state.
    EXPECT_TRUE(kept.IsCancellationRequested());
    kept = CancellationToken();
    EXPECT_FALSE(kept.CanBeCancelled());
}

}  // namespace
}  // namespace Engine
