#include "report/credit_line.h"

#include "tarnwick/identity.h"

namespace tarnwick {

// Three parts, a comma and a blank between them and none inside, so that a reader of the report
// finds three fields.
std::string CreditLine() {
  return std::string(identity::ProgramName) + " is freeware written by, " + identity::Maker + " " +
         identity::Year + ", " + identity::WebAddress;
}

}  // namespace tarnwick
