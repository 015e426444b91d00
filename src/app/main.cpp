#include <string>
#include <vector>

#include "app/Varnek.h"
#include "frontends/StopSignals.h"

int main(int argc, char** argv) {
  // Before anything else, so that every thread leaves the stop signals to the one waiting thread.
  StopSignals::install();
  const int status = Varnek::main(std::vector<std::string>(argv + 1, argv + argc));
  // A stopped run has written what it had; the process then ends by the signal that stopped it.
  StopSignals::endIfStopped();
  return status;
}
