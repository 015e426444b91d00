#include <string>
#include <vector>

#include "app/Varnek.h"

int main(int argc, char** argv) {
  return Varnek::main(std::vector<std::string>(argv + 1, argv + argc));
}
