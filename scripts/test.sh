#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, then builds and runs them
# again optimised, with the pool allocator, as people ship it. Fails on any failure, warning or
# sanitizer report. Every engine block comes from the system allocator in
# the sanitizer build, so the leak checker sees objects the pool would hide.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD_DIR="${BUILD_DIR:-build/asan}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMBER_SANITIZE=ON -DTAMBER_SYSTEM_ALLOCATOR=ON >/dev/null
cmake --build "$BUILD_DIR"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"

# The same tests again in an optimised build, as people ship it: g++ warns
# about some things only at -O2 and above, and the pool allocator and the
# optimiser change how memory is reused, which a test may lean on unawares.
RELEASE_DIR="${RELEASE_DIR:-build/release}"
cmake -S . -B "$RELEASE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=ON >/dev/null
cmake --build "$RELEASE_DIR"
ctest --test-dir "$RELEASE_DIR" --output-on-failure -j "$(nproc)"
