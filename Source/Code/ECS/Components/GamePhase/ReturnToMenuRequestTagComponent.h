#pragma once

// Asks the phase controller to go back to the menu after a level has ended.
struct ReturnToMenuRequestTagComponent {};
