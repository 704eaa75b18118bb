#pragma once

// Asks the phase controller to leave the menu for the build phase.
struct StartGameFromMenuRequestTagComponent {};
