#pragma once

// Tells the phase controller that the running wave has ended.
struct WaveCompletedEventTagComponent {};
