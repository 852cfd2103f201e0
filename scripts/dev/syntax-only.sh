# Shared by the checks that compile sources for their diagnostics only
# (check-unbatched.sh, check-batch-clashes.sh); sourced, it defines:
# syntax_only <compile_commands.json> <source, absolute> <report file>: the
# source's compile command from the configured folder with -fsyntax-only for
# -c and no output file, its diagnostics in the report file. A source the
# configuration does not compile is passed over (no report).
syntax_only() {
  local commands="$1" source="$2" report="$3" command
  command="$(jq -r --arg file "$source" \
    '[.[] | select(.file == $file)][0] | if . == null then "" else .directory + "\u0001" + .command end' \
    "$commands")"
  [ -n "$command" ] || return 0
  local directory="${command%%$'\001'*}"
  command="${command#*$'\001'}"
  command="$(sed -e 's/ -c / -fsyntax-only /' -e 's/ -o [^ ]*//' <<<"$command")"
  (cd "$directory" && export CCACHE_DISABLE=1 && eval "nice -n 10 $command") >"$report" 2>&1 || true
}
