#pragma once
#include <algorithm>

// The production rule of one energy network, shared by every system that
// measures it: the sum of the producers' rates times the sum of the
// multipliers (times 1 while that sum is 0); a negative rate or multiplier
// counts as 0. Add the members in any walk order, then read PerSec.
class NetworkProduction {
public:
    void AddRate(float ratePerSec) { _rates += std::max(ratePerSec, 0.0f); }
    void AddMultiplier(float multiplier) { _multipliers += std::max(multiplier, 0.0f); }
    float PerSec() const { return _rates * (_multipliers > 0.0f ? _multipliers : 1.0f); }

private:
    float _rates = 0.0f;
    float _multipliers = 0.0f;
};
