#include "brain/BrainMap.h"

// Not built yet.

BrainMap::BrainMap(const std::optional<std::string>&) {}
double BrainMap::get(const std::string&) const { return 0.0; }
