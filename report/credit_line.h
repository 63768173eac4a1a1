// The report's credit line, made of the program's identity.
#pragma once

#include <string>

namespace tarnwick {

// Footer line 5: the program as freeware, its maker and year, its web address.
std::string CreditLine();

}  // namespace tarnwick
