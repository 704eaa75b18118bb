#pragma once
#include "Engine/Tasks/CancellationToken.h"

namespace Engine {

// Owns one cancellation state and hands out tokens for it. One owner: the
// source moves but does not copy. Destroying or disposing a source does not
// cancel its tokens; they keep the state they had and never cancel later.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    ~CancellationTokenSource();

    // Requests cancellation of every token handed out since the last Reset.
    // Does nothing once disposed; cancelling twice is harmless.
    void Cancel();
    bool IsCancellationRequested() const;
    // A token bound to the current state; after Dispose, a token that never cancels.
    CancellationToken Token() const;

    // Releases the state. Tokens handed out earlier keep their last value.
    void Dispose();
    bool IsDisposed() const;
    // Starts over with a fresh, uncancelled state (also after Dispose).
    // Tokens handed out earlier stay bound to the old state.
    void Reset();

private:
    CancellationToken::State* _state;  // one hold of it, or none once disposed
};

}  // namespace Engine
