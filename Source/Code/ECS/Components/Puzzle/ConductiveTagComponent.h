#pragma once

// Marks an item that conducts energy to its neighbours.
struct ConductiveTagComponent {};
