#!/usr/bin/env bash
# Installs with apt-get the Debian packages that are missing for one purpose:
#   build  the compiler, CMake, Ninja and the MariaDB client library: enough to build and run
#          the program;
#   test   all of those, with clang-format, GoogleTest, Google Benchmark and the MariaDB server
#          that the tests and benchmarks use.
set -euo pipefail

build_packages=(g++ cmake ninja-build libmariadb-dev)
test_packages=("${build_packages[@]}" clang-format libgtest-dev libbenchmark-dev mariadb-server)

case "${1:-}" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 build|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  # A package removed without purging is still known to dpkg, so ask for its state.
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update
  # sudo clears the environment, so the setting goes on the command itself.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
