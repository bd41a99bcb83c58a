#!/usr/bin/env bash
# What the played sample reaches: builds with gcov's counters, runs only the tests that play the
# shipped sample through the game driver, and prints the line and function coverage of game/ and
# present/. Usage: tools/play_coverage.sh [build folder] (default build-coverage).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
install_packages

dir=${1:-build-coverage}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
configure_and_build "$dir" -DCMAKE_BUILD_TYPE=Debug -DCOVERAGE=ON
find "$dir" -name '*.gcda' -delete

# The play tests: test files that include the game driver, less the damaged-data survey and the kill
# test, which play a changed or killed game.
suites=$(grep -rl --include='*_test.cpp' '#include "tests/support/game_driver.h"' tests |
    grep -v -e data_file_fault_test -e save_kill_test | sort |
    xargs sed -n -E 's/^TEST(_F|_P)?\(([A-Za-z0-9_]+),.*/\2/p' | sort -u | paste -sd '|')
status=0
(cd "$dir" && ctest -R "^([^/]*/)?($suites)\\." -j "$JOBS" --output-on-failure) || status=$?

for folder in game present; do
    # gcovr replaces its output file rather than writing into it: the report goes into the build folder.
    summary=$(gcovr -j "$JOBS" --root . --object-directory "$dir" --filter "$folder/" --print-summary \
        --output "$dir/coverage_$folder.txt" 2>/dev/null | grep -E '^(lines|functions):')
    echo "$folder/: $(echo "$summary" | tr '\n' ' ')"
done
# A failed play test still prints what was reached, then fails the script.
exit "$status"
