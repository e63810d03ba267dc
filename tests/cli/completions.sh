#!/usr/bin/env bash
# The shell completions made from teleopt-calc's tables: each shell reads its
# script, bash and fish offer what the program takes (its commands, each
# command's options as its --help lists them, the values of the options
# that take one of a few), never an old name or another command's option.
# Usage: completions.sh PATH/TO/teleopt-calc COMPLETIONS_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
calc=${1:?teleopt-calc}
dir=${2:?completions directory}

# What bash offers for a command line whose last word is being typed.
bash_offers() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _teleopt_calc
           printf "%s\n" "${COMPREPLY[@]}" | grep -v "^$" | sort' _ "$dir/teleopt-calc" "$@"
}
# The same from fish, names only.
fish_offers() {
  fish -c "source '$dir/teleopt-calc.fish'; complete -C '$*'" | cut -f 1 | sort
}

bash -n "$dir/teleopt-calc" || fail "bash cannot read its script"
# Each command's options are those its help lists.
commands=$("$calc" --help | awk '/^Commands:/ { inside = 1; next } inside && /^  [a-z]/ { print $1 } inside && /^$/ { exit }')
[[ $(bash_offers teleopt-calc '' | grep -v -- '^--' | sort) == $(sort <<<"$commands") ]] ||
  fail "bash offers the commands $(bash_offers teleopt-calc '' | tr '\n' ' ')"
for command in $commands; do
  listed=$("$calc" "$command" --help | grep -oE '^  (-[a-z],)?--[a-z-]+' | sed 's/^  \(-[a-z],\)\?//' | sort)
  [[ $(bash_offers teleopt-calc "$command" --) == "$listed" ]] ||
    fail "bash offers for $command: $(bash_offers teleopt-calc "$command" -- | tr '\n' ' '), not $(tr '\n' ' ' <<<"$listed")"
done

# words typed, the last one being completed | what is offered (- for nothing)
while IFS='|' read -r words offered; do
  [[ -z $words || $words == \#* ]] && continue
  read -ra typed <<<"$words"
  [[ $words == *' ' ]] && typed+=('')
  got=$(bash_offers teleopt-calc "${typed[@]}" | tr '\n' ' ')
  want=$(tr ' ' '\n' <<<"${offered# }" | grep -v '^$' | sort | tr '\n' ' ')
  [[ $want == '- ' ]] && want=
  [[ $got == "$want" ]] || fail "bash: teleopt-calc $words: offers '$got', not '$want'"
  if command -v fish >/dev/null; then
    got=$(fish_offers teleopt-calc "$words" | tr '\n' ' ')
    [[ $got == "$want" ]] || fail "fish: teleopt-calc $words: offers '$got', not '$want'"
  fi
done <<'TABLE'
fo| focal formats fov
lens-for --l| --lens --lenses --level --levels
lens-for --hf| -
focal --hei| -
focal --object-h| --object-height
fov --units | feet metres
dori --standard | 2014 2015 2025
density --json --batch-f| --batch-format
fov --batch-format | csv jsonl
monitor --monitor | 12 13 9
plan --distance | -
planner --o| --open --output
TABLE

# A file where a FILE goes, a directory where a DIR goes.
mkdir "$work/views" && : >"$work/site.csv"
got=$(cd "$work" && bash_offers teleopt-calc plan --batch s | tr '\n' ' ')
[[ $got == 'site.csv ' ]] || fail "bash: plan --batch s offers '$got'"
got=$(cd "$work" && bash_offers teleopt-calc plan --svg-dir '' | tr '\n' ' ')
[[ $got == 'views ' ]] || fail "bash: plan --svg-dir offers '$got'"
# planner's site, and the page it writes, under either name.
for words in "planner s" "planner -o s" "planner --output s"; do
  read -ra typed <<<"$words"
  got=$(cd "$work" && bash_offers teleopt-calc "${typed[@]}" | tr '\n' ' ')
  [[ $got == 'site.csv ' ]] || fail "bash: $words offers '$got'"
done

if command -v zsh >/dev/null; then
  zsh -n "$dir/_teleopt-calc" || fail "zsh cannot read its script"
  grep -q '^#compdef teleopt-calc$' "$dir/_teleopt-calc" || fail "the zsh script names no command it completes"
  # What an interactive zsh lists for a word with many matches, typed in a
  # terminal of its own: the names at the start of its list lines.
  cat >"$work/list.zsh" <<'ZSH'
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "PS1='> '; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D; teleopt-calc() { :; }"
zpty -n -w z "$2"$'\t\t'
sleep 2
out=
while zpty -r -t z line; do out+=$line; done
print -r -- "$out"
zpty -d z
ZSH
  zsh_lists() {
    timeout 20 zsh -f "$work/list.zsh" "$dir" "$1" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr '\r' '\n' |
      grep -oE '^[a-z-]+ +-- ' | awk '{ print $1 }' | sort | tr '\n' ' '
  }
  got=$(zsh_lists 'teleopt-calc lens-for --le')
  [[ $got == '--lens --lenses --level --levels ' ]] || fail "zsh: teleopt-calc lens-for --le lists '$got'"
  got=$(zsh_lists 'teleopt-calc fo')
  [[ $got == 'focal formats fov ' ]] || fail "zsh: teleopt-calc fo lists '$got'"
else
  echo "skipped the zsh check: zsh is missing"
fi
command -v fish >/dev/null || echo "skipped the fish checks: fish is missing"

((failures == 0)) && echo "ok"
exit $((failures > 0))
