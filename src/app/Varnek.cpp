#include "app/Varnek.h"

#include "frontends/Version.h"

namespace Varnek {

const std::string& banner() {
  static const std::string text = "*** Varnek v" + Version::getVersion() +
                                  " (c) 2007-2026 the Varnek developers, varnek@example.org ***";
  return text;
}

}  // namespace Varnek
