#include "report/credit_line.h"

#include "tarnwick/identity.h"

namespace tarnwick {

std::string CreditLine() {
  return std::string(identity::ProgramName) + " is freeware, written by, " + identity::Maker + " " +
         identity::Year + ", " + identity::WebAddress;
}

}  // namespace tarnwick
