#!/usr/bin/env bash
# Fails when a source file differs from the project's style:
#   C++ (*.cpp, *.h)              clang-format, the .clang-format style
#   Python (*.py)                 black, lines up to 120 characters
#   JavaScript (*.js, *.mjs)      prettier (tools/format), 120 characters, single quotes
#   shell (*.sh, #!/.../bash|sh)  shellcheck's warnings
# With --fix, rewrites the C++, Python and JavaScript files in place instead
# (shellcheck has no fixer: what it finds is mended by hand). Only the files
# git tracks count, so node_modules and third_party/src are never read.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = "--fix" ] && fix=1

missing() {
  echo "check-format: $1 is not installed (bash tools/install-deps.sh installs it)" >&2
  exit 2
}

mapfile -t cpp < <(git ls-files '*.cpp' '*.h')
mapfile -t python < <(git ls-files '*.py')
# The service worker is a template (its file list is stamped in at build time).
mapfile -t javascript < <(git ls-files '*.js' '*.mjs' ':!:third_party/**' ':!:apps/tobrix-web/page/sw.js')
mapfile -t shell < <(
  git ls-files '*.sh'
  # Scripts without an ending, known by their first line (.ci/run, tools/balance).
  git ls-files | grep -vE '\.[^/]*$' | while read -r file; do
    if [ -f "$file" ] && head -n1 "$file" | grep -qE '^#!.*(bash|/sh)$'; then echo "$file"; fi
  done
)
prettier=tools/format/node_modules/.bin/prettier

command -v clang-format >/dev/null || missing clang-format
command -v black >/dev/null || missing black
command -v shellcheck >/dev/null || missing shellcheck
[ -x "$prettier" ] || missing "prettier (npm ci in tools/format)"

status=0
if [ "$fix" = 1 ]; then
  clang-format -i "${cpp[@]}"
  black --quiet --line-length 120 "${python[@]}"
  "$prettier" --log-level warn --print-width 120 --single-quote --write "${javascript[@]}"
else
  clang-format --dry-run -Werror "${cpp[@]}" || status=1
  black --quiet --check --diff --line-length 120 "${python[@]}" || status=1
  "$prettier" --log-level warn --print-width 120 --single-quote --check "${javascript[@]}" || status=1
fi
shellcheck --severity=warning "${shell[@]}" || status=1
exit "$status"
