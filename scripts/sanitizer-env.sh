# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test scripts: how the sanitizer builds report. Leaks are
# errors, except those the system's libraries keep on purpose (listed in
# tests/sanitizer/lsan.supp).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
