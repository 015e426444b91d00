#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the release and in the
# AddressSanitizer + UndefinedBehaviorSanitizer configuration.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-packages.sh test

echo "== format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

jobs=$(nproc)
echo "== release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEK_TESTS=ON -DVARNEK_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEK_SANITIZE=ON \
  -DVARNEK_TESTS=ON -DVARNEK_BENCH=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== protocol and parser fuzzing, one minute in the sanitizer build"
# A failure leaves the input that caused it in the session file; --replay runs it again.
build-asan/tests/fuzz/varnek_fuzz --seconds 60 --file build-asan/fuzz-session.txt
echo "== all tests passed"
