#pragma once

// Asks the phase controller to go from the build phase to combat.
struct StartCombatRequestTagComponent {};
