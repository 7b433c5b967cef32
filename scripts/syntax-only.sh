# Sourced by the checks that compile a build's sources without building it.

# syntax_commands BUILD PATTERN: the compile commands of BUILD whose source matches the extended
# regular expression PATTERN (the command ends " -c SOURCE"), one a line, each with -fsyntax-only
# in place of its object (no output is written, the dependency file included).
syntax_commands() {
  ninja -C "$1" -t commands | grep -E " -c $2\$" |
    sed -e 's/ -o [^ ]*//' -e 's/ -MD -MT [^ ]* -MF [^ ]*//' -e 's/ -c / -fsyntax-only -c /' | sort -u
}

# syntax_failures BUILD JOBS: runs the commands read from standard input in BUILD's folder, JOBS at
# a time, through ccache as a build is; prints the errors and a "failed: SOURCE" line for each
# source that does not compile, nothing when all do.
syntax_failures() {
  (cd "$1" && xargs -d '\n' -n 1 -P "$2" sh -c 'eval "$1" 2>&1 || echo "failed: ${1##* -c }"' _ |
    grep -E 'error:|^failed: ' || true)
}
