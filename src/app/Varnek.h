#pragma once

#include <string>

// The entry point's part of the Varnek namespace.
namespace Varnek {

// The banner line of the start-up output, the logs and the crash report.
const std::string& banner();

}  // namespace Varnek
