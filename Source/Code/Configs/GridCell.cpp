/*
 * Formats a cell as text: X 1, Y 2 gives "(1, 2)".
 */
#include "Code/Configs/GridCell.h"

std::string GridCell::ToString() const { return "(" + std::to_string(X) + ", " + std::to_string(Y) + ")"; }
