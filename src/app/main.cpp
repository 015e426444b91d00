#include <iostream>

#include "app/Varnek.h"
#include "frontends/Version.h"

int main() {
  std::cout << Varnek::banner() << '\n';
  std::cout << "Build version: " << Version::getBuildDate() << std::endl;
  return 0;
}
